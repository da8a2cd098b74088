/*
 * Measures the printable height in device pixels, dropping fractions; landscape takes the width
 * and its resolution instead.
 */
#include "printing/printercapabilities.h"

namespace ordexa::printing {

int PrinterCapabilities::printableHeight(bool landscape) const {
    const double points = landscape ? printableArea.width() : printableArea.height();
    const int dotsPerInch = landscape ? resolution.width() : resolution.height();
    return int(points * dotsPerInch / 72.0);
}

} // namespace ordexa::printing
