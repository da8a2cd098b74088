#pragma once

#include <QHash>
#include <QString>
#include <ft2build.h>
#include <mutex>
#include FT_FREETYPE_H

namespace ordexa::engine {

// FreeType faces per font file and face index, on a FreeType library of their own. A face is
// not safe to use from two threads at once, so every user holds its faces behind the lock and
// keeps them for the process.
class FreeTypeFaces {
public:
    // nullptr when the file cannot be read or is not scalable.
    FT_Face face(const QString& fontFile, int faceIndex);

private:
    FT_Face load(const QString& fontFile, int faceIndex);

    std::mutex m_mutex;
    FT_Library m_library = nullptr;
    QHash<std::pair<QString, int>, FT_Face> m_faces;
};

// The measuring's faces: text layout, glyph outlines, font metrics.
FT_Face freeTypeFace(const QString& fontFile, int faceIndex);

} // namespace ordexa::engine
