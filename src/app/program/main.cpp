// The two programs, ordexa and lumexa: one source, the run mode taken from the executable's name.
#include "app/core/headlessservice.h"
#include "app/core/runmode.h"
#include "app/core/shellcore.h"
#include "app/core/stopsignal.h"
#include "app/window/guardedapplication.h"
#include "app/window/mainwindow.h"
#include "app/window/messageboxinteraction.h"
#include "app/window/programicons.h"
#include "printing/cupsprintersystem.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

using namespace ordexa;

namespace {

// The program's own file, not the name it was started by.
QString executablePath() {
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

int runWindowed(int argc, char** argv, render::RunMode mode, const QString& executable) {
    app::GuardedApplication app(argc, argv);
#ifdef ORDEXA_APPLICATION_TITLE
    // The title message boxes carry; lumexa keeps the default, its executable's name. Not the
    // display name, which Qt would append to every window's caption.
    QCoreApplication::setApplicationName(QStringLiteral(ORDEXA_APPLICATION_TITLE));
#endif
    QApplication::setWindowIcon(app::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);
    design::registerReportFunctions();
    const dataobjects::TfrKVNComponents dataObjects;
    app::MessageBoxInteraction messageBoxes;
    setInteraction(&messageBoxes);
    printing::CupsPrinterSystem printers;
    printing::installPrinterSystem(printers);

    app::TfrmMain window(mode, executable, app.arguments().mid(1), printers);
    // A process that designs ends as the user would end it: the designer closes (asking about
    // unsaved changes), and with it the program.
    if (app::ShellCore::opensDesigner(app.arguments().mid(1)))
        app::onStopSignal(
            [&window] {
                if (QWidget* designer = QApplication::activeModalWidget())
                    designer->close();
                else
                    window.close();
            },
            &window);
    window.show();
    // Window managers that do not focus a new window never make the program active: start up
    // all the same.
    QTimer::singleShot(0, &window, [&window] {
        if (!window.startupDone())
            window.ApplicationEvents1Activate();
    });
    return QApplication::exec();
}

int runHeadless(int argc, char** argv, render::RunMode mode, const QString& executable, bool once,
                int waitMs) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    design::registerReportFunctions();
    const dataobjects::TfrKVNComponents dataObjects;
    return app::runHeadless(mode, executable, once, waitMs);
}

} // namespace

int main(int argc, char** argv) {
    const QString executable = executablePath();
    const render::RunMode mode = app::runModeForExecutable(executable);
    bool headless = false;
    bool once = false;
    int waitMs = 0;
    for (int i = 1; i < argc; ++i) {
        headless = headless || qstrcmp(argv[i], "--headless") == 0;
        once = once || qstrcmp(argv[i], "--once") == 0;
        // --wait, or --wait=SECONDS: how long --once waits for files that are still being written.
        const QByteArray argument(argv[i]);
        if (argument == "--wait")
            waitMs = 10000;
        else if (argument.startsWith("--wait="))
            waitMs = qRound(argument.mid(7).toDouble() * 1000);
    }
    if (headless || once)
        return runHeadless(argc, argv, mode, executable, once, waitMs);
    return runWindowed(argc, argv, mode, executable);
}
