#pragma once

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

} // namespace ordexa::tool
