/*
 * Adds the sub-command that turns a layout into an .fr3 report, with the same steps as the form
 * export: load, convert in memory, write, print the path.
 */
#include "app/tool/command.h"
#include "engine/model/report.h"
#include "runtime/dataobjects/fr3export.h"
#include "support/safefile.h"

#include <cstdio>

namespace ordexa::tool {

namespace {

int runExportFr3(const QStringList& args) {
    if (args.size() != 2)
        throw UsageError();
    engine::Report report;
    if (!report.LoadFromFile(args[0]))
        throw EFOpenError(QStringLiteral("Layout %1 not found").arg(args[0]));
    // The conversion is an argument of the call and so runs first; if it throws, the file named by
    // args[1] is not touched.
    writeFileAtomically(args[1], dataobjects::exportFr3(report));
    std::printf("%s\n", qPrintable(args[1]));
    return 0;
}

const bool registered =
    registerCommand({QStringLiteral("export-fr3"), QStringLiteral("export-fr3 LAYOUT OUT.fr3"), runExportFr3,
                     QStringLiteral("Writes a layout's data objects and query designs as an .fr3 report."),
                     QStringLiteral("  LAYOUT   the .kvf layout\n"
                                    "  OUT.fr3  the file to write (replaced when it exists)")});

} // namespace

} // namespace ordexa::tool
