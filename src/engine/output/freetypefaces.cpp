/*
 * Opens scalable FreeType faces on demand and remembers the outcome per file and index under one
 * lock, so a failed load is stored as nullptr and not tried again.
 */
#include "engine/output/freetypefaces.h"

#include <QFile>

namespace ordexa::engine {

FT_Face FreeTypeFaces::face(const QString& fontFile, int faceIndex) {
    const std::pair<QString, int> key(fontFile, faceIndex);
    std::lock_guard lock(m_mutex);
    auto found = m_faces.constFind(key);
    if (found == m_faces.constEnd())
        found = m_faces.insert(key, load(fontFile, faceIndex));
    return *found;
}

FT_Face FreeTypeFaces::load(const QString& fontFile, int faceIndex) {
    if (!m_library && FT_Init_FreeType(&m_library) != 0)
        return nullptr;
    FT_Face face = nullptr;
    if (FT_New_Face(m_library, QFile::encodeName(fontFile).constData(), faceIndex, &face) != 0)
        return nullptr;
    if (!FT_IS_SCALABLE(face)) {
        // The caller stores only nullptr for such a face, so nothing could release it later.
        FT_Done_Face(face);
        return nullptr;
    }
    return face;
}

FT_Face freeTypeFace(const QString& fontFile, int faceIndex) {
    static auto* faces = new FreeTypeFaces;
    return faces->face(fontFile, faceIndex);
}

} // namespace ordexa::engine
