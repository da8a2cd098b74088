#pragma once

#include <QString>

namespace ordexa::designer {

// The unit the designer shows lengths in; layouts store points.
enum class LengthUnit { Millimetre, Centimetre, Inch, Point };

double pointsPerUnit(LengthUnit unit);
inline double toUnit(double points, LengthUnit unit) {
    return points / pointsPerUnit(unit);
}
inline double fromUnit(double value, LengthUnit unit) {
    return value * pointsPerUnit(unit);
}
QString unitSuffix(LengthUnit unit); // "mm", "cm", "in", "pt"
int unitDecimals(LengthUnit unit);   // what a spin box shows

} // namespace ordexa::designer
