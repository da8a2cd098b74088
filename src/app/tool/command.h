#pragma once

#include <QStringList>
#include <functional>

namespace ordexa::tool {

// The exit statuses of ordexa-tool.
enum ExitStatus { kDone = 0, kFailed = 1, kUsage = 2 };

// A sub-command of ordexa-tool. Run gets the arguments after the sub-command's name and returns
// the exit status; it throws UsageError for bad use and ordexa::Exception for failures.
struct Command {
    QString name;
    QString usage; // the command line, from the command's name on
    std::function<int(const QStringList& args)> run;
    QString summary; // one line: what it does
    QString options; // its arguments and options, one "  NAME  what it is" line each
};

class UsageError : public std::exception {};

// Sub-commands register themselves from their own source files.
bool registerCommand(Command command);
const QList<Command>& commands();

// The value of "--option VALUE" in args, removed from them; fallback when absent.
QString takeOption(QStringList& args, const QString& option, const QString& fallback);

// Every "--option VALUE" of one name, removed from args.
QStringList takeRepeated(QStringList& args, const QString& option);
// "NAME=VALUE"; UsageError without a name.
std::pair<QString, QString> splitAssignment(const QString& text);

// What `ordexa-tool --help` and `ordexa-tool COMMAND --help` print.
QString toolHelp();
QString commandHelp(const Command& command);

} // namespace ordexa::tool
