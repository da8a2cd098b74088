#include "app/core/headlessservice.h"

#include "app/core/headlessinteraction.h"
#include "app/core/renderjobhandlers.h"
#include "app/core/shellcore.h"
#include "app/core/stopsignal.h"
#include "app/core/storeshellsettings.h"
#include "printing/cupsprintersystem.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>
#include <cstdio>

namespace ordexa::app {

namespace {

// Scans once, then again while files wait for their writers, for at most waitMs; the exit status.
int scanOnce(ShellCore& core, int waitMs) {
    const QDeadlineTimer deadline(waitMs);
    core.tick();
    while (!core.scanner().waiting().isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(100);
        core.tick();
    }
    const QList<ImportScanner::Waiting> waiting = core.scanner().waiting();
    for (const ImportScanner::Waiting& file : waiting)
        std::fprintf(stderr, "%s: not taken, %s\n", qPrintable(file.name),
                     qPrintable(Readiness::describe(file.verdict)));
    if (core.scanner().failures > 0)
        return 1;
    return waiting.isEmpty() ? 0 : 3;
}

} // namespace

int runHeadless(render::RunMode mode, const QString& executablePath, bool once, int waitMs) {
    StoreShellSettings settings;
    printing::CupsPrinterSystem printers;
    printing::installPrinterSystem(printers);
    TzrLog log;
    HeadlessInteraction interaction(&log);
    setInteraction(&interaction);
    // Without a tray menu, the text-print switches are what the store says.
    render::FixedTextPrintSwitches switches = render::initialTextPrintSwitches(settings.values());
    RenderJobHandlers handlers(mode, settings, printers, interaction, switches, log);
    handlers.kvx().setProgramFolder(QFileInfo(executablePath).absolutePath());
    ShellCore core(mode, executablePath, settings, handlers, interaction, log);
    core.instanceMarker().setName(core.instanceMarker().name() +
                                  (once ? QStringLiteral(" --once") : QStringLiteral(" --headless")));
    // The service is never activated again after its start; new settings get the start-up work
    // instead, so that a newly named import folder gets its working folders.
    QObject::connect(&core, &ShellCore::settingsReloaded, [&] {
        switches = render::initialTextPrintSwitches(settings.values());
        try {
            core.activate();
        } catch (const Exception& error) {
            interaction.showException(error);
        }
    });
    // The first activation works on the Ordexa settings and only then switches to the run mode's
    // own. A program with windows is activated again whenever the user returns to it; the
    // service starts once, so in PDF mode it runs the start-up work once more on the Lumexa
    // settings.
    const int activations = mode == render::RunMode::Pdf ? 2 : 1;
    try {
        for (int i = 0; i < activations; ++i)
            core.activate();
    } catch (const Exception& error) {
        interaction.showException(error);
    }
    if (mode == render::RunMode::Pdf)
        interaction.notice(QStringLiteral("PDF mode without a desktop: PDFs are kept under the job's name"));

    int status = 0;
    if (once) {
        core.pollTimer().stop();
        if (!settings.settingsValid()) {
            std::fprintf(stderr, "the import, layout and archive folders must be set and exist\n");
            status = 2;
        } else {
            status = scanOnce(core, waitMs);
        }
    } else {
        bool stopping = false;
        onStopSignal(
            [&] {
                stopping = true;
                if (!core.busy())
                    QCoreApplication::quit();
            },
            &core);
        QObject::connect(&core, &ShellCore::ticked, [&] {
            if (stopping)
                QCoreApplication::quit();
        });
        QCoreApplication::exec();
    }
    setInteraction(nullptr);
    return status;
}

} // namespace ordexa::app
