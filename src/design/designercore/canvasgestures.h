#pragma once

#include "design/designercore/canvaslayout.h"
#include "design/designercore/layoutdocument.h"

namespace ordexa::designer {

// What the mouse and the keys do to objects on the canvas, worked out without widgets.

// Objects dragged by `pixels`: the first one (the anchor) lands with its top left on the grid,
// the others keep their distance to it. When all of them lie in the anchor's band they go into
// the band the anchor lands on; otherwise each stays in its own.
QList<Placement> draggedPlacements(const CanvasLayout& layout, const QList<engine::ReportObject*>& objects,
                                   QPointF pixels, double grid);

// The rectangle of a new object drawn from `from` to `to` (canvas pixels) on a strip: snapped to
// the grid, or, for a click, `defaultSize` at the click.
QRectF insertionRect(const CanvasLayout& layout, const CanvasLayout::Strip& strip, QPointF from, QPointF to,
                     QSizeF defaultSize, double grid);

// The objects a rubber band (canvas pixels) touches, in drawing order.
QList<engine::ReportObject*> objectsTouching(const CanvasLayout& layout, const QRectF& band);

// The objects moved, or resized, by a step in points.
QList<Placement> steppedPlacements(const engine::Report& report, const QList<engine::ReportObject*>& objects,
                                   QPointF step, bool resize);

// The object after (or before) `current` among the page's objects, round the end; the first
// (last) one when `current` is none of them.
engine::ReportObject* cycledObject(const engine::ReportPage& page, const engine::ReportComponent* current,
                                   bool backwards);

} // namespace ordexa::designer
