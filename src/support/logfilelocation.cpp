#include "support/logfilelocation.h"

#include <QDir>
#include <QFileInfo>

namespace ordexa {

QString logFileBeside(const QString& executablePath, const QString& name) {
    const QString beside = QFileInfo(executablePath).absolutePath();
    if (QFileInfo(beside).isWritable())
        return QDir(beside).filePath(name);
    const QString state =
        qEnvironmentVariable("XDG_STATE_HOME", QDir::homePath() + QStringLiteral("/.local/state")) +
        QStringLiteral("/ordexa");
    QDir().mkpath(state);
    return QDir(state).filePath(name);
}

} // namespace ordexa
