/*
 * Supplies the factor, suffix and number of decimals for each length unit. toUnit divides by the
 * factor and fromUnit multiplies by it, so the two stay inverse.
 */
#include "design/designercore/lengthunit.h"

namespace ordexa::designer {

double pointsPerUnit(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Millimetre:
        // An inch is 72 points or 25.4 mm, so 210 mm come to about 595.28 points.
        return 72 / 25.4;
    case LengthUnit::Centimetre:
        return 72 / 2.54;
    case LengthUnit::Inch:
        return 72;
    case LengthUnit::Point:
        break;
    }
    return 1;
}

QString unitSuffix(LengthUnit unit) {
    switch (unit) {
    case LengthUnit::Millimetre:
        return QStringLiteral("mm");
    case LengthUnit::Centimetre:
        return QStringLiteral("cm");
    case LengthUnit::Inch:
        return QStringLiteral("in");
    case LengthUnit::Point:
        break;
    }
    return QStringLiteral("pt");
}

int unitDecimals(LengthUnit unit) {
    return unit == LengthUnit::Centimetre || unit == LengthUnit::Inch ? 3 : 2;
}

} // namespace ordexa::designer
