/*
 * Adds the sub-command that runs one KVX job from the command line. The mode decides which stored
 * settings are loaded and whether there is a printer system; the processor then gets the job with
 * those settings and does the work.
 */
#include "app/core/headlessinteraction.h"
#include "app/core/runmode.h"
#include "app/tool/command.h"
#include "config/setupvalues.h"
#include "printing/cupsprintersystem.h"
#include "render/kvxjob.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace ordexa::tool {

namespace {

int runProcess(QStringList args) {
    // removeAll() finds the flags in any position and drops repeats too, so only the job file may
    // remain.
    const bool pdfMode = args.removeAll(QStringLiteral("--pdf-mode")) > 0;
    const bool manual = args.removeAll(QStringLiteral("--manual")) > 0;
    if (args.size() != 1)
        throw UsageError();
    const render::RunMode mode = pdfMode ? render::RunMode::Pdf : render::RunMode::Forms;
    const SetupValues settings = loadSetupValues(app::storeNameFor(mode));
    // Stays null in PDF mode. Declared before the processor, which gets the bare pointer, so that
    // the printer system is destroyed after it.
    std::unique_ptr<printing::CupsPrinterSystem> printers;
    if (!pdfMode) {
        printers = std::make_unique<printing::CupsPrinterSystem>();
        printing::installPrinterSystem(*printers);
    }
    app::HeadlessInteraction interaction;
    render::KvxJobProcessor processor(mode, printers.get(), interaction);
    processor.setProgramFolder(QCoreApplication::applicationDirPath());
    processor.setWarningLog([](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    // The two flags are opposites: without --manual they are true and false, with it false and
    // true.
    processor.ProcessKvxJob(QFileInfo(args.first()).absoluteFilePath(), !manual, manual, settings);
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("process"), QStringLiteral("process FILE.kvx [--pdf-mode] [--manual]"), runProcess,
     QStringLiteral("Runs a KVX job with the stored settings, as the import scan does."),
     QStringLiteral("  FILE.kvx    the job\n"
                    "  --pdf-mode  as the Lumexa service does it, with the Lumexa settings: a PDF\n"
                    "              kept under the job's name, and mailed when the job asks\n"
                    "  --manual    as \"ordexa /S FILE\" does it: the job stays where it is, and the\n"
                    "              duplicate question is answered no")});

} // namespace

} // namespace ordexa::tool
