/*
 * Lists, reads and writes values in the settings store of one of the two programs. The --store
 * option is taken out first, wherever it stands, so the first remaining argument is the action.
 * The store is opened once, and each action then works on it and returns.
 */
#include "app/tool/command.h"
#include "config/codepagesettings.h"
#include "config/registrystorage.h"
#include "support/exceptions.h"

#include <QTextStream>

namespace ordexa::tool {

namespace {

// One stream shared by the actions. Its buffer is flushed at the latest when the static object is
// destroyed at exit.
QTextStream& out() {
    static QTextStream stream(stdout);
    return stream;
}

int runSettings(QStringList args) {
    const QString storeName = takeOption(args, QStringLiteral("--store"), QStringLiteral("Ordexa"));
    if (args.isEmpty())
        throw UsageError();
    applyCodePageSettings(storeName);
    TzrRegIni store;
    store.Open(QStringLiteral("Korvane\\") + storeName);
    const QString action = args.takeFirst();

    // Each action also tests its number of arguments; a known action with the wrong number falls
    // through to the UsageError at the end.
    if (action == u"list" && args.isEmpty()) {
        const RegistryStore registry;
        for (const QString& section : registry.subKeys(store.KeyPath(QString()))) {
            out() << '[' << section << "]\n";
            QStringList lines;
            store.ReadSectionValues(section, lines);
            for (const QString& line : lines)
                out() << line << '\n';
        }
        return 0;
    }
    if (action == u"get" && args.size() == 2) {
        QStringList names;
        store.ReadSection(args[0], names);
        // ReadString() would answer an unset value with the fallback, so the name is looked up
        // first. A missing value thereby fails, while one stored as empty text prints an empty
        // line.
        if (!names.contains(args[1], Qt::CaseInsensitive))
            throw Exception(
                QStringLiteral("%1 %2 is not set in the %3 store").arg(args[0], args[1], storeName));
        out() << store.ReadString(args[0], args[1], QString()) << '\n';
        return 0;
    }
    if (action == u"set" && args.size() == 3) {
        store.WriteString(args[0], args[1], args[2]);
        return 0;
    }
    throw UsageError();
}

const bool registered = registerCommand(
    {QStringLiteral("settings"),
     QStringLiteral("settings [--store NAME] list | get SECTION VALUENAME | set SECTION VALUENAME TEXT"),
     runSettings,
     QStringLiteral(
         "Reads and writes the settings store; running programs take it in before their next scan."),
     QStringLiteral("  --store NAME  Ordexa (the default) or Lumexa (the settings of PDF mode)\n"
                    "  list          every section with its values\n"
                    "  get SECTION VALUENAME\n"
                    "                one value, e.g. get Setup ImportPath_TEXT\n"
                    "  set SECTION VALUENAME TEXT\n"
                    "                stores one value, e.g. set Setup ImportPath_TEXT /srv/jobs")});

} // namespace

} // namespace ordexa::tool
