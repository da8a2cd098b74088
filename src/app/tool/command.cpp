/*
 * Keeps the list of sub-commands and the argument parsing and help texts they share. The commands'
 * source files add their entries during static initialization, and main() later searches the list
 * by name. The take functions remove what they read, so a command can count what is left as its
 * plain arguments.
 */
#include "app/tool/command.h"

namespace ordexa::tool {

namespace {

QList<Command>& registry() {
    // Built at the first call, so a registration works whichever source file is initialized first.
    static QList<Command> list;
    return list;
}

const char* const kStatuses = "Exit status: 0 done, 1 failed (the reason on standard error), 2 wrong use.\n";

} // namespace

// The result is there so that a namespace-scope constant can make the call in its initializer.
bool registerCommand(Command command) {
    registry().append(std::move(command));
    return true;
}

const QList<Command>& commands() {
    return registry();
}

QString takeOption(QStringList& args, const QString& option, const QString& fallback) {
    const qsizetype at = args.indexOf(option);
    if (at < 0)
        return fallback;
    if (at + 1 >= args.size())
        throw UsageError();
    const QString value = args.at(at + 1);
    args.remove(at, 2);
    return value;
}

QStringList takeRepeated(QStringList& args, const QString& option) {
    QStringList values;
    // Each pass removes one pair, so the loop ends when the null fallback comes back.
    for (QString value = takeOption(args, option, QString()); !value.isNull();
         value = takeOption(args, option, QString()))
        values << value;
    return values;
}

std::pair<QString, QString> splitAssignment(const QString& text) {
    const qsizetype eq = text.indexOf(u'=');
    // Covers a missing "=" (-1) and an empty name (0). Only the first "=" splits: "a=b=c" gives
    // "a" and "b=c".
    if (eq <= 0)
        throw UsageError();
    return {text.left(eq), text.mid(eq + 1)};
}

QString toolHelp() {
    QString text = QStringLiteral("usage: ordexa-tool COMMAND [ARGUMENTS]\n"
                                  "       ordexa-tool COMMAND --help   (the command's options)\n\n"
                                  "The operators' and layout designers' tool of Ordexa and Lumexa.\n\n"
                                  "Commands:\n");
    for (const Command& command : commands()) {
        text += QStringLiteral("  ordexa-tool ") + command.usage + u'\n';
        if (!command.summary.isEmpty())
            text += QStringLiteral("      ") + command.summary + u'\n';
    }
    return text + u'\n' + QString::fromLatin1(kStatuses);
}

QString commandHelp(const Command& command) {
    QString text = QStringLiteral("usage: ordexa-tool ") + command.usage + u'\n';
    if (!command.summary.isEmpty())
        text += u'\n' + command.summary + u'\n';
    if (!command.options.isEmpty())
        text +=
            u'\n' + command.options + (command.options.endsWith(u'\n') ? QString() : QStringLiteral("\n"));
    return text + u'\n' + QString::fromLatin1(kStatuses);
}

} // namespace ordexa::tool
