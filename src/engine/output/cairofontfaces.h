#pragma once

#include <QString>
#include <cairo.h>

namespace ordexa::engine {

// The cairo face of a font file, built on a FreeType face of that very file so the PDF embeds
// the glyphs the layout measured. Faces live for the process; nullptr when the file cannot be
// read.
cairo_font_face_t* cairoFontFace(const QString& fontFile, int faceIndex);

} // namespace ordexa::engine
