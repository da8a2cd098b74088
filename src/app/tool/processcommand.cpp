#include "app/tool/command.h"
#include "config/setupvalues.h"
#include "engine/report.h"
#include "printing/cupsprintersystem.h"
#include "render/kvxjob.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

namespace ordexa::tool {

namespace {

// Answers a job's questions on the terminal: no duplicate mark, the preview reported instead of
// shown, messages on standard error.
class ConsoleJobInteraction : public render::JobInteraction {
public:
    bool askDuplicate() override {
        std::fprintf(stderr, "Duplicaat Vermelden ? answered: no\n");
        return false;
    }
    void showPreview(engine::Report& report) override {
        std::fprintf(stderr, "preview: %s, %d pages\n", qPrintable(report.Title()),
                     report.PreparedPageCount());
    }
    void showError(const QString& caption, const QString& message) override {
        std::fprintf(stderr, "%s%s\n", caption.isEmpty() ? "" : qPrintable(caption + QStringLiteral(": ")),
                     qPrintable(message));
    }
};

int runProcess(QStringList args) {
    const bool pdfMode = args.removeAll(QStringLiteral("--pdf-mode")) > 0;
    const bool manual = args.removeAll(QStringLiteral("--manual")) > 0;
    if (args.size() != 1)
        throw UsageError();
    const SetupValues settings =
        loadSetupValues(pdfMode ? QStringLiteral("Lumexa") : QStringLiteral("Ordexa"));
    std::unique_ptr<printing::CupsPrinterSystem> printers;
    if (!pdfMode) {
        printers = std::make_unique<printing::CupsPrinterSystem>();
        printing::installPrinterSystem(*printers);
    }
    ConsoleJobInteraction interaction;
    render::KvxJobProcessor processor(pdfMode ? render::RunMode::Pdf : render::RunMode::Forms, printers.get(),
                                      interaction);
    processor.setProgramFolder(QCoreApplication::applicationDirPath());
    processor.ProcessKvxJob(QFileInfo(args.first()).absoluteFilePath(), !manual, manual, settings);
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("process"), QStringLiteral("process FILE.kvx [--pdf-mode] [--manual]"), runProcess});

} // namespace

} // namespace ordexa::tool
