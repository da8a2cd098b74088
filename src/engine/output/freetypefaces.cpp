#include "engine/output/freetypefaces.h"

#include <QFile>
#include <QHash>

namespace ordexa::engine {

namespace {

// Faces are never released: cairo keeps its own references to them in caches that outlive
// every report, and a face freed under it would be used after free.
class FaceCache {
public:
    FT_Face face(const QString& file, int index) {
        const QString key = file + QChar(u'\n') + QString::number(index);
        auto found = m_faces.constFind(key);
        if (found == m_faces.constEnd())
            found = m_faces.insert(key, load(file, index));
        return *found;
    }

private:
    FT_Face load(const QString& file, int index) {
        if (!m_library && FT_Init_FreeType(&m_library) != 0)
            return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, QFile::encodeName(file).constData(), index, &face) != 0)
            return nullptr;
        if (!FT_IS_SCALABLE(face)) {
            FT_Done_Face(face);
            return nullptr;
        }
        return face;
    }

    FT_Library m_library = nullptr;
    QHash<QString, FT_Face> m_faces;
};

} // namespace

FT_Face freeTypeFace(const QString& fontFile, int faceIndex) {
    static auto* cache = new FaceCache;
    return cache->face(fontFile, faceIndex);
}

} // namespace ordexa::engine
