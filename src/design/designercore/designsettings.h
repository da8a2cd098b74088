#pragma once

#include "design/designercore/lengthunit.h"

namespace ordexa::designer {

// The designer's working settings: the grid (in millimetres) and the unit lengths are shown in.
struct DesignSettings {
    double gridMillimetres = 2;
    bool snapToGrid = true;
    bool showGrid = true;
    LengthUnit unit = LengthUnit::Millimetre;

    // The grid in points; 0 when objects do not snap to it.
    double snapGrid() const { return snapToGrid ? fromUnit(gridMillimetres, LengthUnit::Millimetre) : 0; }
    // One keyboard step: the grid, or a millimetre when the grid is off.
    double keyStep() const { return fromUnit(snapToGrid ? gridMillimetres : 1, LengthUnit::Millimetre); }
};

} // namespace ordexa::designer
