/*
 * Works out what mouse and keyboard gestures on the canvas would do, without changing an object:
 * moves and resizes come back as placements, which the caller applies. Mouse gestures arrive in
 * canvas pixels, are converted to points within a strip by CanvasLayout and are put on the grid.
 * Steps from steppedPlacements() are added to the objects' own rectangles and skip the grid.
 */
#include "design/designercore/canvasgestures.h"

#include "design/designercore/designgeometry.h"

namespace ordexa::designer {

using namespace engine;

// The first object is the anchor: its landing place decides the target band, the snapping and the
// step for the rest. The list is empty when there is nothing to drag or the anchor lies in no
// strip.
QList<Placement> draggedPlacements(const CanvasLayout& layout, const QList<ReportObject*>& objects,
                                   QPointF pixels, double grid) {
    QList<Placement> placements;
    if (objects.isEmpty())
        return placements;
    ReportObject* anchor = objects.front();
    const auto holderOfObject = [&](const ReportObject* object) { return layout.stripHolding(object); };
    const CanvasLayout::Strip* from = holderOfObject(anchor);
    if (!from)
        return placements;
    // A selection changes band only if it lies in one strip as a whole. Objects from several
    // strips keep their own holders and just shift by the common step.
    const bool together = std::all_of(objects.cbegin(), objects.cend(), [&](const ReportObject* object) {
        return holderOfObject(object) == from;
    });
    const QPointF anchorTopLeft = layout.objectRect(*anchor).topLeft() + pixels;
    const CanvasLayout::Strip* to = together ? layout.bodyAt(anchorTopLeft) : from;
    // Measured from the target strip, as the placement's rectangle will be, so a change of band
    // needs no further correction.
    QPointF landing = layout.pointsIn(*to, anchorTopLeft);
    // Dropped on another band's caption: at that band's top.
    if (to != from)
        landing.setY(std::max(0.0, landing.y()));
    const QRectF anchorRect = anchor->rect();
    // The others follow the anchor by the same step, in points.
    const QPointF step =
        QPointF(snapped(landing.x(), grid), snapped(landing.y(), grid)) - anchorRect.topLeft();
    for (ReportObject* object : objects) {
        const CanvasLayout::Strip* own = holderOfObject(object);
        const CanvasLayout::Strip* target = together ? to : own;
        const QRectF rect = object->rect();
        placements << Placement{object, target->holder, roundedRect(rect.translated(step))};
    }
    return placements;
}

// The rectangle for a new object, in points within the strip. Both ends are snapped separately, so
// the sides land on the grid before rounding.
QRectF insertionRect(const CanvasLayout& layout, const CanvasLayout::Strip& strip, QPointF from, QPointF to,
                     QSizeF defaultSize, double grid) {
    const auto onGrid = [&](QPointF canvas) {
        // A press on the band's caption starts at its top.
        const QPointF points =
            layout.pointsIn(strip, QPointF(canvas.x(), std::max(canvas.y(), strip.body.top())));
        return QPointF(snapped(points.x(), grid), snapped(points.y(), grid));
    };
    // Less than 4 pixels of travel, across and down added up, counts as a click and gives the
    // default size: 2 across and 1 down is a click, 2 and 2 a drag.
    if ((to - from).manhattanLength() < 4)
        return roundedRect(QRectF(onGrid(from), defaultSize));
    // Normalized because a drag up or to the left would give a negative size.
    return roundedRect(QRectF(onGrid(from), onGrid(to)).normalized());
}

// Takes the selection frame in canvas pixels, drawn in either direction. Touching is enough;
// objects come in strip order, then in the order of their holder.
QList<ReportObject*> objectsTouching(const CanvasLayout& layout, const QRectF& band) {
    QList<ReportObject*> touched;
    const QRectF area = band.normalized();
    for (const auto& strip : layout.strips())
        for (const auto& object : strip.holder.objects()) {
            // A line running up or to the left may have a negative size, which would upset the
            // corner tests below.
            const QRectF rect = layout.canvasRect(strip, object->rect()).normalized();
            // A line has no area: any part of it inside counts.
            if (area.intersects(rect) || area.contains(rect.topLeft()) || area.contains(rect.bottomRight()))
                touched << object.get();
        }
    return touched;
}

// Moves by the step or, with `resize`, grows by it while the top left stays put. Each object must
// have a holder in the report, as the result is dereferenced.
QList<Placement> steppedPlacements(const Report& report, const QList<ReportObject*>& objects, QPointF step,
                                   bool resize) {
    QList<Placement> placements;
    for (ReportObject* object : objects) {
        QRectF rect = object->rect();
        if (resize)
            rect.setSize(
                QSizeF(std::max(0.0, rect.width() + step.x()), std::max(0.0, rect.height() + step.y())));
        else
            rect.translate(step);
        placements << Placement{object, *holderOf(report, object), roundedRect(rect)};
    }
    return placements;
}

// The next or previous object of the page, going round at the ends. A null `current`, or a
// component that is not among the page's objects, starts at the first object, or at the last when
// going backwards.
ReportObject* cycledObject(const ReportPage& page, const ReportComponent* current, bool backwards) {
    const QList<ReportObject*> objects = objectsOf(page);
    if (objects.isEmpty())
        return nullptr;
    const qsizetype index = objects.indexOf(current);
    if (index < 0)
        return backwards ? objects.back() : objects.front();
    const qsizetype count = objects.size();
    // Adding count - 1 steps back without a negative remainder: of 3 objects, index 0 backwards
    // gives 2 % 3 = 2, and index 2 forwards gives 3 % 3 = 0.
    return objects[(index + (backwards ? count - 1 : 1)) % count];
}

} // namespace ordexa::designer
