/*
 * Converts between points, 72 to the inch, and device pixels, and turns an upright page for
 * landscape.
 */
#include "printing/pagegeometry.h"

namespace ordexa::printing {

QSize PageGeometry::printablePixels() const {
    // The defaults give 571 * 300 / 72 = 2379 by 818 * 300 / 72 = 3408 pixels.
    return QSize(int(printableArea.width() * resolution.width() / 72.0),
                 int(printableArea.height() * resolution.height() / 72.0));
}

QPointF PageGeometry::toPoints(QPointF devicePixels) const {
    return printableArea.topLeft() + QPointF(devicePixels.x() * 72.0 / resolution.width(),
                                             devicePixels.y() * 72.0 / resolution.height());
}

PageGeometry PageGeometry::turned() const {
    const double bottomMargin = paperSize.height() - printableArea.bottom();
    PageGeometry page;
    page.paperSize = paperSize.transposed();
    page.printableArea =
        QRectF(QPointF(bottomMargin, printableArea.left()), printableArea.size().transposed());
    // Across and down trade places, so 600 by 300 dpi becomes 300 by 600.
    page.resolution = resolution.transposed();
    return page;
}

} // namespace ordexa::printing
