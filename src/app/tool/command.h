#pragma once

#include <QStringList>
#include <functional>

namespace ordexa::tool {

// A sub-command of ordexa-tool. Run gets the arguments after the sub-command's name and returns
// the exit status; it throws UsageError for bad use and ordexa::Exception for failures.
struct Command {
    QString name;
    QString usage;
    std::function<int(const QStringList& args)> run;
};

class UsageError : public std::exception {};

// Sub-commands register themselves from their own source files.
bool registerCommand(Command command);
const QList<Command>& commands();

// The value of "--option VALUE" in args, removed from them; fallback when absent.
QString takeOption(QStringList& args, const QString& option, const QString& fallback);

} // namespace ordexa::tool
