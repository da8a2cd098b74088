/*
 * Adds the sub-command that turns a layout into form XML: it loads the layout, converts it in
 * memory, writes the result and prints the path of the written file.
 */
#include "app/tool/command.h"
#include "engine/model/report.h"
#include "runtime/dataobjects/formexport.h"
#include "support/safefile.h"

#include <cstdio>

namespace ordexa::tool {

namespace {

int runExportForm(const QStringList& args) {
    if (args.size() != 2)
        throw UsageError();
    engine::Report report;
    if (!report.LoadFromFile(args[0]))
        throw EFOpenError(QStringLiteral("Layout %1 not found").arg(args[0]));
    // exportForm() finishes before the write begins, so an exception from the conversion leaves an
    // existing output file as it was.
    writeFileAtomically(args[1], dataobjects::exportForm(report));
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("export-form"), QStringLiteral("export-form LAYOUT OUT.xml"), runExportForm,
     QStringLiteral("Writes a layout as form XML, with its data objects' connections and queries."),
     QStringLiteral("  LAYOUT   the .kvf layout\n"
                    "  OUT.xml  the file to write (replaced when it exists)")});

} // namespace

} // namespace ordexa::tool
