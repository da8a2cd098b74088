#pragma once

#include "engine/output/displaylist.h"

namespace ordexa::engine {
class ReportObject;
}

namespace ordexa::designer {

// What an object looks like on the designer's page: its fill, frame and contents as the engine
// draws them on paper, in object coordinates at its design size, with [expressions] shown as
// they are written. Empty for objects that show nothing by themselves (an empty memo, a data
// object), which the designer then marks in its own way.
std::vector<engine::DisplayItem> designItems(const engine::ReportObject& object);

// The words in the box of such an object: its name, and for an OLE object (of a layout made on
// Windows, which prints only the picture it keeps) that it is one without a picture.
QString placeholderText(const engine::ReportObject& object);

} // namespace ordexa::designer
