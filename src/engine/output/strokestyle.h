#pragma once

#include "engine/output/displaylist.h"

#include <QList>

namespace ordexa::engine {

// How a pen's line is dashed, shared by the PDF writer and the painter so both draw the same
// marks. Dashes are in multiples of the pen width; an empty list is a solid line, which gets
// square ends so that frame corners close.
struct StrokeStyle {
    QList<qreal> dashes;
    bool squareCaps = true;
};

StrokeStyle strokeStyle(Qt::PenStyle style);

// Pens that leave no mark: no width or no style.
bool drawsNothing(const PenSpec& pen);

} // namespace ordexa::engine
