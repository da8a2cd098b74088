#pragma once

#include "engine/output/displaylist.h"

namespace ordexa::engine {

// The outlines of a glyph run's glyphs at their places, read from the font file through
// FreeType (no GUI application needed): for text that has to turn with its object, which a
// glyph run cannot. Empty when the font file cannot be read.
QPainterPath glyphRunOutline(const GlyphRun& run);

} // namespace ordexa::engine
