#pragma once

#include <QStringList>

namespace ordexa::engine {
class Report;
}

namespace ordexa::tool {

// "--data NAME=FILE ...": each recordset file added to the report as the data set NAME.
void addDataFiles(engine::Report& report, const QStringList& assignments);

} // namespace ordexa::tool
