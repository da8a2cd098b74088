/*
 * Turns each claim folder of an import folder into one status line, judging its heartbeat against
 * the lease.
 */
#include "app/core/servingnodes.h"

#include "app/core/claimfolder.h"

namespace ordexa::app {

QStringList servingNodeLines(const QString& importFolder, const QString& ownNode, qint64 leaseMs,
                             const QDateTime& now) {
    const QString own = ClaimFolder::nodeName(ownNode);
    QStringList lines;
    for (const ClaimFolder::Node& node : ClaimFolder::nodes(importFolder)) {
        QString heartbeat = QStringLiteral("geen hartslag");
        // Without a valid heartbeat the line keeps "geen hartslag". The lease bound is exclusive:
        // with a lease of 30000 ms, an age of 30000 ms still reads "hartslag 30 s geleden" and
        // 30001 ms reads "weg sinds". A heartbeat stamped later than `now`, as clocks of two
        // machines may differ, counts as 0 s old.
        if (node.lastHeartbeat.isValid())
            heartbeat = node.lastHeartbeat.msecsTo(now) > leaseMs
                            ? QStringLiteral("weg sinds %1").arg(node.lastHeartbeat.toString(Qt::ISODate))
                            : QStringLiteral("hartslag %1 s geleden")
                                  .arg(std::max<qint64>(0, node.lastHeartbeat.secsTo(now)));
        lines << QStringLiteral("%1%2: %3, %4 %5")
                     .arg(node.name, node.name == own ? QStringLiteral(" (deze machine)") : QString(),
                          heartbeat)
                     .arg(node.jobs)
                     .arg(node.jobs == 1 ? QStringLiteral("job") : QStringLiteral("jobs"));
    }
    return lines;
}

} // namespace ordexa::app
