#include "engine/cairofontfaces.h"

#include <QFile>
#include <QHash>
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ordexa::engine {

namespace {

// Neither FreeType nor cairo faces are ever released: cairo may still hold a face in its own
// caches when this process ends, and a face freed under it would be used after free.
class FaceCache {
public:
    cairo_font_face_t* face(const QString& file, int index) {
        const QString key = file + QChar(u'\n') + QString::number(index);
        auto found = m_faces.constFind(key);
        if (found != m_faces.constEnd())
            return *found;
        cairo_font_face_t* face = load(file, index);
        m_faces.insert(key, face);
        return face;
    }

private:
    cairo_font_face_t* load(const QString& file, int index) {
        if (!m_library && FT_Init_FreeType(&m_library) != 0)
            return nullptr;
        FT_Face ftFace = nullptr;
        if (FT_New_Face(m_library, QFile::encodeName(file).constData(), index, &ftFace) != 0)
            return nullptr;
        cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
        if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(face);
            FT_Done_Face(ftFace);
            return nullptr;
        }
        return face;
    }

    FT_Library m_library = nullptr;
    QHash<QString, cairo_font_face_t*> m_faces;
};

} // namespace

cairo_font_face_t* cairoFontFace(const QString& fontFile, int faceIndex) {
    static auto* cache = new FaceCache;
    return cache->face(fontFile, faceIndex);
}

} // namespace ordexa::engine
