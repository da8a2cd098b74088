/*
 * Adds the sub-command that lists the machines serving an import folder. It checks that the folder
 * exists, asks ClaimFolder for its nodes and prints one line for each.
 */
#include "app/core/claimfolder.h"
#include "app/tool/command.h"
#include "support/exceptions.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

namespace ordexa::tool {

namespace {

int runNodes(const QStringList& args) {
    if (args.size() != 1)
        throw UsageError();
    if (!QFileInfo(args[0]).isDir())
        throw Exception(QStringLiteral("\"%1\" is not a folder").arg(args[0]));
    QTextStream out(stdout);
    // Read once, so that the ages in one listing are measured from the same moment. A heartbeat at
    // 12:00:00 seen at 12:00:07 shows as "7 s ago"; a node without a valid time shows "no
    // heartbeat".
    const QDateTime now = QDateTime::currentDateTime();
    for (const app::ClaimFolder::Node& node : app::ClaimFolder::nodes(args[0])) {
        const QString heartbeat =
            node.lastHeartbeat.isValid()
                ? QStringLiteral("%1 (%2 s ago)")
                      .arg(node.lastHeartbeat.toString(Qt::ISODate))
                      .arg(node.lastHeartbeat.secsTo(now))
                : QStringLiteral("no heartbeat");
        out << node.name << "  " << heartbeat << "  " << node.jobs << (node.jobs == 1 ? " job" : " jobs")
            << " claimed\n";
    }
    return 0;
}

const bool registered = registerCommand(
    {QStringLiteral("nodes"), QStringLiteral("nodes FOLDER"), runNodes,
     QStringLiteral("Lists the services (machines) that serve an import folder: name, last heartbeat, "
                    "jobs claimed now."),
     QStringLiteral("  FOLDER  the import folder")});

} // namespace

} // namespace ordexa::tool
