#pragma once

#include "engine/model/reportpage.h"

namespace ordexa::designer {

// Where a new band of a type goes among a page's bands: after the last band that prints before
// it (title, page header, column header, master header, groups, data, footers, summary, column
// footer, page footer, overlay). A child band follows `after` when given.
size_t bandInsertionIndex(const engine::ReportPage& page, engine::BandType type,
                          const engine::Band* after = nullptr);
// The height a new band of the type starts with, in points.
double newBandHeight(engine::BandType type);
// Every band type in the order the designer offers them.
QList<engine::BandType> bandTypes();
// The band type as the designer names it ("Master data").
QString bandTypeCaption(engine::BandType type);

} // namespace ordexa::designer
