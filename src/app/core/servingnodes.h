#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ordexa::app {

// The machines that serve a shared import folder, as the tray menu lists them: one line per
// service that has a claim folder there, in name order, saying how long ago it wrote its heartbeat
// and how many jobs it holds; the service of this machine (`ownNode`, the setting as the claims
// use it) is marked, and one whose heartbeat is older than the lease is said to be gone since.
QStringList servingNodeLines(const QString& importFolder, const QString& ownNode, qint64 leaseMs,
                             const QDateTime& now);

} // namespace ordexa::app
