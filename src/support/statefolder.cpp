/*
 * Builds the path from the environment at each call, without touching the disk.
 */
#include "support/statefolder.h"

#include <QDir>

namespace ordexa {

QString stateFolder() {
    return qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + QStringLiteral("/.local/state")) +
           QStringLiteral("/ordexa");
}

} // namespace ordexa
