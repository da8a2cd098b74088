#include "app/tool/command.h"

namespace ordexa::tool {

namespace {
QList<Command>& registry() {
    static QList<Command> list;
    return list;
}
} // namespace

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

} // namespace ordexa::tool
