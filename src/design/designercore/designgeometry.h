#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

namespace ordexa::designer {

// Positions the designer writes into a layout: points rounded to a hundredth, so a grid in
// millimetres gives short numbers in the file.
double roundedPoints(double points);
QRectF roundedRect(const QRectF& rect);

// The nearest multiple of `grid` (points); the value itself when the grid is off (0).
double snapped(double value, double grid);

// The eight grips around a selected object.
enum class Handle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };
QList<Handle> allHandles();
// Where a handle sits on a rectangle.
QPointF handlePoint(const QRectF& rect, Handle handle);
// The rectangle with the edges that `handle` grips moved by `delta`, each moved edge snapped to
// the grid; dragging an edge past the opposite one turns the rectangle over.
QRectF resized(const QRectF& rect, Handle handle, QPointF delta, double grid);
// The rectangle moved by `delta`, its top left snapped to the grid.
QRectF moved(const QRectF& rect, QPointF delta, double grid);

// Alignment of a multi-selection to its first object (the reference).
enum class Alignment {
    Lefts,
    HorizontalCenters,
    Rights,
    Tops,
    VerticalCenters,
    Bottoms,
    SameWidth,
    SameHeight,
    SameSize,
};
QList<QRectF> aligned(const QList<QRectF>& rects, Alignment alignment);

// The rectangles spread evenly between the outermost two (left and right, or top and bottom):
// the same gap between each and the next. In the order given.
QList<QRectF> distributed(const QList<QRectF>& rects, Qt::Orientation orientation);

} // namespace ordexa::designer
