#include "app/core/instancemarker.h"

#include "support/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ordexa::app {

InstanceMarker::InstanceMarker(render::RunMode mode, const QString& folder) {
    const QByteArray path = QFile::encodeName(QDir(folder).filePath(markerName(mode)));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0)
        return; // without a marker every process counts as the first one
    // An exclusive lock succeeds only while no other process holds the marker; afterwards this
    // process keeps a shared one, so that later processes see it.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0)
        m_alreadyRunning = errno == EWOULDBLOCK;
    ::flock(m_fd, LOCK_SH);
}

InstanceMarker::~InstanceMarker() {
    if (m_fd >= 0)
        ::close(m_fd);
}

QString InstanceMarker::defaultFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    const QString own = privateTempFolder(QStringLiteral("ordexa-runtime"));
    return own.isEmpty() ? QDir::tempPath() : own;
}

QString InstanceMarker::markerName(render::RunMode mode) {
    return mode == render::RunMode::Pdf ? QStringLiteral("KorPDFMutEx") : QStringLiteral("KorFormsMutEx");
}

} // namespace ordexa::app
