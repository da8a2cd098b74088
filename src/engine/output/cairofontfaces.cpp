#include "engine/output/cairofontfaces.h"

#include "engine/output/freetypefaces.h"

#include <QHash>
#include <cairo-ft.h>
#include <mutex>

namespace ordexa::engine {

cairo_font_face_t* cairoFontFace(const QString& fontFile, int faceIndex) {
    // Kept for the process, like the FreeType faces they are made of, which are the writer's own:
    // the PDF may be written while the next pages are measured.
    static auto* ftFaces = new FreeTypeFaces;
    static auto* faces = new QHash<FT_Face, cairo_font_face_t*>;
    static std::mutex mutex;
    FT_Face ftFace = ftFaces->face(fontFile, faceIndex);
    if (!ftFace)
        return nullptr;
    std::lock_guard lock(mutex);
    auto found = faces->constFind(ftFace);
    if (found != faces->constEnd())
        return *found;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_ft_face(ftFace, 0);
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
    }
    faces->insert(ftFace, face);
    return face;
}

} // namespace ordexa::engine
