/*
 * Chooses the folder by testing whether the executable's own is writable, and creates the state
 * folder, parents included, only when it is needed.
 */
#include "support/logfilelocation.h"

#include "support/statefolder.h"

#include <QDir>
#include <QFileInfo>

namespace ordexa {

QString logFileBeside(const QString& executablePath, const QString& name) {
    const QString beside = QFileInfo(executablePath).absolutePath();
    if (QFileInfo(beside).isWritable())
        return QDir(beside).filePath(name);
    const QString state = stateFolder();
    QDir().mkpath(state);
    return QDir(state).filePath(name);
}

} // namespace ordexa
