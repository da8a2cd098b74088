#pragma once

#include "engine/output/displaylist.h"

#include <vector>

namespace ordexa::engine {

// Underline and strike-out of a run, in page points.
struct DecorationLine {
    QPointF from;
    QPointF to;
    double thickness = 0;
};

std::vector<DecorationLine> textDecorations(const GlyphRun& run);

} // namespace ordexa::engine
