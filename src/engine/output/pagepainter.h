#pragma once

#include "engine/output/displaylist.h"

class QPainter;

namespace ordexa::engine {

// Draws a page's display list with the glyphs, positions and pens the PDF uses, so preview and
// paper match the PDF. scale is device units per point; the page's top left lands on the
// painter's current origin. The background is left to the caller.
void paintPage(QPainter& painter, const PreparedPage& page, double scale);

} // namespace ordexa::engine
