#pragma once

#include "engine/model/reportpage.h"

namespace ordexa::designer {

// Where a new band of a type goes among a page's bands: after the last band that prints before
// it (title, page header, column header, master header, groups, data, footers, column footer,
// summary, page footer, overlay). A child band follows `after` when given.
size_t bandInsertionIndex(const engine::ReportPage& page, engine::BandType type,
                          const engine::Band* after = nullptr);
// The order the designer shows a page's bands in, as they print: title, page header and column
// header first, then the data bands in the layout's order, then column footer, summary, page
// footer and overlay; a child band right after the band that names it.
QList<engine::Band*> bandsInDesignOrder(const engine::ReportPage& page);
// The height a new band of the type starts with, in points.
double newBandHeight(engine::BandType type);
// Every band type in the order the designer offers them.
QList<engine::BandType> bandTypes();
// The band type as the designer names it ("Master data").
QString bandTypeCaption(engine::BandType type);

} // namespace ordexa::designer
