#pragma once

#include "app/tool/command.h"

#include <QStringList>

namespace ordexa::tool {

// "[--store NAME] FILE": the job file that a sub-command works on. The store (default "Ordexa")
// supplies the settings that job handlers read, its code pages applied at once. UsageError
// unless exactly one file is named.
struct JobFileArgument {
    QString fileName;
    QString storeName;
};

JobFileArgument takeJobFileArgument(QStringList args);

// A command that takes "[--store NAME] FILE": its usage and options, FILE described by `file`.
Command jobFileCommand(const QString& name, const QString& summary, const QString& file,
                       std::function<int(const QStringList&)> run);

} // namespace ordexa::tool
