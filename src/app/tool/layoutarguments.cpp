/*
 * Gives a loaded report its extra data sets from the command line.
 */
#include "app/tool/layoutarguments.h"

#include "app/tool/command.h"
#include "data/recordsetreader.h"
#include "engine/model/report.h"

namespace ordexa::tool {

void addDataFiles(engine::Report& report, const QStringList& assignments) {
    for (const QString& assignment : assignments) {
        // "orders=o.xml" adds o.xml as "orders"; a malformed pair throws UsageError.
        const auto [name, file] = splitAssignment(assignment);
        report.addDataset(name, std::make_shared<data::MemoryDataset>(data::readRecordsetFile(file)));
    }
}

} // namespace ordexa::tool
