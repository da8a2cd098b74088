#pragma once

#include <QByteArray>

namespace ordexa::engine {
class Report;
}

namespace ordexa::dataobjects {

// The layout as form XML for other programs: the report with its variables, its pages, bands and
// objects, each element named after its kind in the layout (ReportPage, MasterData, Memo,
// TfrKVNQuery, ...) with the common attributes (names, places and sizes in points, memo texts and
// fonts), and the data objects with the attributes of their connections and queries.
QByteArray exportForm(const engine::Report& report);

} // namespace ordexa::dataobjects
