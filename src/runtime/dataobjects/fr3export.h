#pragma once

#include <QByteArray>

namespace ordexa::engine {
class Report;
}

namespace ordexa::dataobjects {

// The layout in the version-3 XML form: report, pages, bands and their objects with the common
// attributes (names, positions in screen pixels, paper in millimetres, memo texts and fonts),
// and the data objects with their own attributes.
QByteArray exportFr3(const engine::Report& report);

} // namespace ordexa::dataobjects
