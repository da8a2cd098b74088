#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace ordexa::printing {

// A printer's page as a job draws on it in one orientation. Drawing that works in device pixels
// (the way Windows printer canvases did) has its origin at the printable area's top left.
struct PageGeometry {
    // Unknown parts count as A4 less 1/6 inch all round at 300 dpi.
    QSizeF paperSize{595, 842};             // points, as the sheet lies
    QRectF printableArea{12, 12, 571, 818}; // points from the paper's top left
    QSize resolution{300, 300};             // device pixels per inch, across and down

    // The printable area in device pixels (fractions dropped): the page width and height of the
    // printer's drawing surface.
    QSize printablePixels() const;
    // A spot given in device pixels of the printable area, in points from the paper's top left.
    QPointF toPoints(QPointF devicePixels) const;
    // The same page with the sheet turned a quarter: the upright sheet's left margin becomes the
    // top margin and its bottom margin the left margin.
    PageGeometry turned() const;
};

} // namespace ordexa::printing
