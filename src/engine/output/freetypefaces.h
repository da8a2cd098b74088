#pragma once

#include <QString>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace ordexa::engine {

// One FreeType face per font file and face index, shared by the measuring and the PDF writer,
// so the glyphs measured are the glyphs embedded. Faces live for the process and are used on
// one thread only; nullptr when the file cannot be read.
FT_Face freeTypeFace(const QString& fontFile, int faceIndex);

} // namespace ordexa::engine
