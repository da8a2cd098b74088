#include "app/core/runmode.h"
#include "app/tool/command.h"
#include "config/setupvalues.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"
#include "support/exceptions.h"
#include "support/privatefolder.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace ordexa;

namespace {

bool asksForHelp(const QStringList& args) {
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

int wrongUse(const QString& text) {
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return tool::kUsage;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing pages into pictures needs a GUI application; the tool never opens a window, and
    // outside a desktop session it needs no session folder either.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        const QString runtime = privateTempFolder(QStringLiteral("ordexa-runtime"));
        if (!runtime.isEmpty())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    }
    QGuiApplication app(argc, argv);
    design::registerReportFunctions();
    // Layouts may hold database, table, file and query objects.
    const dataobjects::TfrKVNComponents dataObjects;
    // Their database waits as long as the settings say (a job processed here takes its own).
    databaseTimeouts() = databaseTimeoutsOf(loadSetupValues(app::storeNameFor(render::RunMode::Forms)));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return wrongUse(tool::toolHelp());
    const QString name = args.takeFirst();
    if (name == u"--help" || name == u"-h" || name == u"help") {
        std::printf("%s", qPrintable(tool::toolHelp()));
        return tool::kDone;
    }
    if (name == u"--version") {
        std::printf("ordexa-tool %s\n", ORDEXA_VERSION);
        return tool::kDone;
    }
    for (const tool::Command& command : tool::commands()) {
        if (command.name != name)
            continue;
        if (asksForHelp(args)) {
            std::printf("%s", qPrintable(tool::commandHelp(command)));
            return tool::kDone;
        }
        try {
            return command.run(args);
        } catch (const tool::UsageError&) {
            return wrongUse(QStringLiteral("usage: ordexa-tool %1\n(ordexa-tool %2 --help tells more)")
                                .arg(command.usage, name));
        } catch (const Exception& error) {
            std::fprintf(stderr, "ordexa-tool %s: %s\n", qPrintable(name), qPrintable(error.message()));
        }
        return tool::kFailed;
    }
    return wrongUse(QStringLiteral("ordexa-tool: unknown command \"%1\"\n\n").arg(name) + tool::toolHelp());
}
