/*
 * Parses the "[--store NAME] FILE" arguments that several sub-commands share, and builds their
 * matching help entry.
 */
#include "app/tool/jobfileargument.h"

#include "app/tool/command.h"
#include "config/codepagesettings.h"

namespace ordexa::tool {

JobFileArgument takeJobFileArgument(QStringList args) {
    const QString storeName = takeOption(args, QStringLiteral("--store"), QStringLiteral("Ordexa"));
    // With --store gone, one name must be left. The dash test catches a mistyped option standing
    // alone; the code pages are not touched on such wrong use.
    if (args.size() != 1 || args.first().startsWith(u'-'))
        throw UsageError();
    applyCodePageSettings(storeName);
    return {args.first(), storeName};
}

Command jobFileCommand(const QString& name, const QString& summary, const QString& file,
                       std::function<int(const QStringList&)> run) {
    return {name, name + QStringLiteral(" [--store NAME] FILE"), std::move(run), summary,
            QStringLiteral("  FILE          ") + file +
                QStringLiteral("\n  --store NAME  the settings store whose code pages (and settings) apply:\n"
                               "                Ordexa (the default) or Lumexa")};
}

} // namespace ordexa::tool
