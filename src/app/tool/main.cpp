#include "app/tool/command.h"
#include "design/zrfunctions.h"
#include "design/dataobjects/kvncomponents.h"
#include "support/exceptions.h"
#include "support/privatefolder.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

using namespace ordexa;

namespace {
void printUsage() {
    std::fprintf(stderr, "usage:\n");
    for (const tool::Command& command : tool::commands())
        std::fprintf(stderr, "  ordexa-tool %s\n", qPrintable(command.usage));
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
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        printUsage();
        return 1;
    }
    const QString name = args.takeFirst();
    for (const tool::Command& command : tool::commands()) {
        if (command.name != name)
            continue;
        try {
            return command.run(args);
        } catch (const tool::UsageError&) {
            std::fprintf(stderr, "usage: ordexa-tool %s\n", qPrintable(command.usage));
        } catch (const Exception& error) {
            std::fprintf(stderr, "ordexa-tool %s: %s\n", qPrintable(name), qPrintable(error.message()));
        }
        return 1;
    }
    std::fprintf(stderr, "ordexa-tool: unknown command \"%s\"\n", qPrintable(name));
    printUsage();
    return 1;
}
