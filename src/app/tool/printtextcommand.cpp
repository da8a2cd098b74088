/*
 * Prints one plain-text job on the text printer. The print switches are taken from the arguments
 * first, then the store and file name, and the job goes to TextJobPrinter together with the
 * settings of that store.
 */
#include "app/tool/command.h"
#include "app/tool/jobfileargument.h"
#include "config/setupvalues.h"
#include "printing/cupsprintersystem.h"
#include "render/textjob.h"

#include <QFileInfo>

namespace ordexa::tool {

namespace {

// The options stand in for the tray menu's check marks.
render::FixedTextPrintSwitches takeSwitches(QStringList& args) {
    const bool twoUp = args.removeAll(QStringLiteral("--two-up")) > 0;
    const QString duplex = takeOption(args, QStringLiteral("--duplex"), QStringLiteral("1"));
    // Other values are wrong use, not a silent fall back to one-sided.
    if (duplex != u"1" && duplex != u"2" && duplex != u"3")
        throw UsageError();
    // At most one of the two duplex flags is set: "2" gives true, false; "3" gives false, true;
    // "1" leaves both false.
    return render::FixedTextPrintSwitches(twoUp, duplex == u"2", duplex == u"3");
}

int runPrintText(QStringList args) {
    // This has to come first, since takeJobFileArgument() accepts nothing beyond --store and a
    // single file name.
    const render::FixedTextPrintSwitches switches = takeSwitches(args);
    const JobFileArgument job = takeJobFileArgument(args);
    printing::CupsPrinterSystem printers;
    render::TextJobPrinter printer(printers, switches);
    printer.PrintTextJob(QFileInfo(job.fileName).absoluteFilePath(), loadSetupValues(job.storeName));
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("print-text"),
     QStringLiteral("print-text FILE.kvt [--two-up] [--duplex 1|2|3] [--store NAME]"), runPrintText,
     QStringLiteral("Prints a plain-text job on the text printer and deletes it, as the scan does."),
     QStringLiteral("  FILE.kvt      the text job\n"
                    "  --two-up      two pages per sheet (the tray menu's \"2 paginas per blad\")\n"
                    "  --duplex N    1 one-sided (the default), 2 long edge, 3 short edge\n"
                    "  --store NAME  the settings store to read the text printer, pica size and character\n"
                    "                set from: Ordexa (the default) or Lumexa")});

} // namespace

} // namespace ordexa::tool
