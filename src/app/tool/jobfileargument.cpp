#include "app/tool/jobfileargument.h"

#include "app/tool/command.h"
#include "config/codepagesettings.h"

namespace ordexa::tool {

JobFileArgument takeJobFileArgument(QStringList args) {
    const QString storeName = takeOption(args, QStringLiteral("--store"), QStringLiteral("Ordexa"));
    if (args.size() != 1 || args.first().startsWith(u'-'))
        throw UsageError();
    applyCodePageSettings(storeName);
    return {args.first(), storeName};
}

} // namespace ordexa::tool
