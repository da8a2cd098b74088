/*
 * Lists the printers that CUPS offers, each followed by its paper bins, with the default one
 * marked.
 */
#include "app/tool/command.h"
#include "printing/cupsprintersystem.h"

#include <QTextStream>

namespace ordexa::tool {

namespace {

int runPrinters(const QStringList& args) {
    if (!args.isEmpty())
        throw UsageError();
    printing::CupsPrinterSystem printers;
    const QStringList names = printers.printerNames();
    const QString defaultName = printers.defaultPrinterName();
    QTextStream out(stdout);
    for (int index = 0; index < names.size(); ++index) {
        // The default is found by comparing names, so no line is marked when that name is not in
        // the list.
        out << names[index] << (names[index] == defaultName ? QStringLiteral("  (default)") : QString())
            << '\n';
        // Bins are asked for by position in the list of names. Numbers are right-aligned to five
        // places, so 7 and 260 end in the same column.
        for (const printing::PaperBin& bin : printers.paperBins(index))
            out << QStringLiteral("  %1  %2").arg(bin.number, 5).arg(bin.name) << '\n';
    }
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("printers"), QStringLiteral("printers"), runPrinters,
     QStringLiteral("Lists the printers, the default one marked, with their paper bins."), QString()});

} // namespace

} // namespace ordexa::tool
