/*
 * Holds the constant tables that the command, menu and toolbar builders loop over.
 */
#pragma once

#include "design/designercore/designgeometry.h"

#include <QString>

namespace ordexa::designer {

// What the designer window's alignment and zoom commands are made from.

struct AlignmentCommand {
    const char* name; // the command's name ("align-left")
    Alignment alignment;
    const char* text; // its menu text
};

// The order is part of the meaning: align() takes a row's index, and the menus put separators
// before rows 3 and 6.
inline constexpr AlignmentCommand kAlignmentCommands[] = {
    {"align-left", Alignment::Lefts, "Align &left edges"},
    {"align-center", Alignment::HorizontalCenters, "Align &centres"},
    {"align-right", Alignment::Rights, "Align &right edges"},
    {"align-top", Alignment::Tops, "Align &top edges"},
    {"align-middle", Alignment::VerticalCenters, "Align &middles"},
    {"align-bottom", Alignment::Bottoms, "Align &bottom edges"},
    {"same-width", Alignment::SameWidth, "Same &width"},
    {"same-height", Alignment::SameHeight, "Same &height"},
    {"same-size", Alignment::SameSize, "Same si&ze"},
};

// Must stay ascending and above zero, since zooming takes the nearest step found in order.
inline constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4};

inline QString zoomText(double zoom) {
    // 0.75 becomes "75 %"; the lone percent sign is no place marker.
    return QStringLiteral("%1 %").arg(qRound(zoom * 100));
}

} // namespace ordexa::designer
