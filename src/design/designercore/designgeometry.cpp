/*
 * Does the arithmetic behind dragging, resizing, aligning and spreading objects, on plain
 * rectangles and without touching a layout. Rectangles come in and new ones go out in the same
 * order, so a caller can match results to objects by index. Snapping comes first and rounding to
 * hundredths last, which means a snapped edge can differ from the exact grid line by less than a
 * hundredth of a point.
 */
#include "design/designercore/designgeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace ordexa::designer {

// 12.3456 becomes 1234.56, then 1235, then 12.35. Halves round away from zero.
double roundedPoints(double points) {
    return std::round(points * 100) / 100;
}

QRectF roundedRect(const QRectF& rect) {
    return {roundedPoints(rect.x()), roundedPoints(rect.y()), roundedPoints(rect.width()),
            roundedPoints(rect.height())};
}

// With a grid of 5, 17 goes to 15 and -8 to -10. The result is not rounded to hundredths; the
// callers do that.
double snapped(double value, double grid) {
    return grid > 0 ? std::round(value / grid) * grid : value;
}

QList<Handle> allHandles() {
    return {Handle::TopLeft,     Handle::Top,    Handle::TopRight,   Handle::Right,
            Handle::BottomRight, Handle::Bottom, Handle::BottomLeft, Handle::Left};
}

namespace {
// These four tests let a corner handle move two edges and a side handle one. Handle::None grips no
// edge.
bool gripsLeft(Handle h) {
    return h == Handle::TopLeft || h == Handle::Left || h == Handle::BottomLeft;
}
bool gripsRight(Handle h) {
    return h == Handle::TopRight || h == Handle::Right || h == Handle::BottomRight;
}
bool gripsTop(Handle h) {
    return h == Handle::TopLeft || h == Handle::Top || h == Handle::TopRight;
}
bool gripsBottom(Handle h) {
    return h == Handle::BottomLeft || h == Handle::Bottom || h == Handle::BottomRight;
}
} // namespace

// A direction in which the handle grips no edge uses the middle, so Top sits at the centre of the
// upper edge and None at the centre of the rectangle.
QPointF handlePoint(const QRectF& rect, Handle handle) {
    const double x = gripsLeft(handle) ? rect.left() : gripsRight(handle) ? rect.right() : rect.center().x();
    const double y = gripsTop(handle) ? rect.top() : gripsBottom(handle) ? rect.bottom() : rect.center().y();
    return {x, y};
}

// The new edge position is snapped, not the distance moved, so an edge that was off the grid lands
// on it. Edges that are not gripped keep their place.
QRectF resized(const QRectF& rect, Handle handle, QPointF delta, double grid) {
    double left = rect.left();
    double right = rect.right();
    double top = rect.top();
    double bottom = rect.bottom();
    if (gripsLeft(handle))
        left = snapped(left + delta.x(), grid);
    if (gripsRight(handle))
        right = snapped(right + delta.x(), grid);
    if (gripsTop(handle))
        top = snapped(top + delta.y(), grid);
    if (gripsBottom(handle))
        bottom = snapped(bottom + delta.y(), grid);
    // Normalizing swaps crossed edges: dragging the left edge of 10 to 50 by 62 on a grid of 5
    // puts it at 70, and the result runs from 50 to 70.
    return roundedRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
}

// The size is kept, so the right and bottom edges may lie off the grid.
QRectF moved(const QRectF& rect, QPointF delta, double grid) {
    const QPointF topLeft(snapped(rect.left() + delta.x(), grid), snapped(rect.top() + delta.y(), grid));
    return roundedRect(QRectF(topLeft, rect.size()));
}

QList<QRectF> aligned(const QList<QRectF>& rects, Alignment alignment) {
    if (rects.isEmpty())
        return rects;
    // The reference goes through the loop too and comes out unchanged apart from rounding.
    const QRectF reference = rects.front();
    QList<QRectF> result;
    for (QRectF rect : rects) {
        switch (alignment) {
        case Alignment::Lefts:
            rect.moveLeft(reference.left());
            break;
        case Alignment::HorizontalCenters:
            // A reference from 10 to 50 has its centre at 30, so a rectangle 20 wide starts at 20.
            rect.moveLeft(reference.center().x() - rect.width() / 2);
            break;
        case Alignment::Rights:
            rect.moveLeft(reference.right() - rect.width());
            break;
        case Alignment::Tops:
            rect.moveTop(reference.top());
            break;
        case Alignment::VerticalCenters:
            rect.moveTop(reference.center().y() - rect.height() / 2);
            break;
        case Alignment::Bottoms:
            rect.moveTop(reference.bottom() - rect.height());
            break;
        case Alignment::SameWidth:
            // The size cases keep the top left corner and move the right or bottom edge.
            rect.setWidth(reference.width());
            break;
        case Alignment::SameHeight:
            rect.setHeight(reference.height());
            break;
        case Alignment::SameSize:
            rect.setSize(reference.size());
            break;
        }
        result << roundedRect(rect);
    }
    return result;
}

QList<QRectF> distributed(const QList<QRectF>& rects, Qt::Orientation orientation) {
    // With two there is nothing to place between them, and with one the gap below would divide by
    // zero.
    if (rects.size() < 3)
        return rects;
    const bool horizontal = orientation == Qt::Horizontal;
    const auto start = [&](const QRectF& r) { return horizontal ? r.left() : r.top(); };
    const auto length = [&](const QRectF& r) { return horizontal ? r.width() : r.height(); };
    // Sorts indices instead of rectangles, so that each result can go back to its place in the
    // given order. Equal starts keep that order.
    QList<qsizetype> order(rects.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return start(rects[a]) < start(rects[b]); });
    const QRectF& first = rects[order.front()];
    const QRectF& last = rects[order.back()];
    double lengths = 0;
    for (const QRectF& rect : rects)
        lengths += length(rect);
    // For starts 0, 15 and 90 with lengths 10, 20 and 10, the free space is 100 - 40 = 60 and the
    // gap 30, which puts the middle one at 40. The gap is negative when the rectangles need more
    // room than there is, and they then overlap evenly.
    const double gap = (start(last) + length(last) - start(first) - lengths) / double(rects.size() - 1);
    QList<QRectF> result = rects;
    double at = start(first);
    for (qsizetype index : order) {
        QRectF& rect = result[index];
        horizontal ? rect.moveLeft(at) : rect.moveTop(at);
        rect = roundedRect(rect);
        // Advances by the original length and the unrounded position, so rounding errors do not
        // add up along the row.
        at += length(rects[index]) + gap;
    }
    return result;
}

} // namespace ordexa::designer
