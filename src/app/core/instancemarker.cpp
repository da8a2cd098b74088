/*
 * Elects one process per import folder through a locked marker file. claim() identifies the folder
 * by device and inode, opens the marker of that name and tries to lock it without waiting. The
 * lock lives as long as m_fd stays open, and m_heldMarker records which marker that is, so
 * repeated claims on the same folder are answered without locking again.
 */
#include "app/core/instancemarker.h"

#include "support/privatefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa::app {

namespace {

// How the holder of a marker was named, as it wrote itself into the file.
QString readHolder(int fd) {
    char text[512];
    const ssize_t length = ::pread(fd, text, sizeof text, 0);
    const QString holder = length > 0 ? QString::fromUtf8(text, length).trimmed() : QString();
    // The holder empties the file before writing its name, so a reader can find nothing there and
    // falls back on a general name.
    return holder.isEmpty() ? QStringLiteral("another process") : holder;
}

} // namespace

InstanceMarker::InstanceMarker(render::RunMode mode, const QString& name, const QString& folder)
    : m_mode(mode), m_name(name), m_folder(folder) {}

InstanceMarker::~InstanceMarker() {
    release();
}

// Closing the descriptor gives up the lock, but the file stays. If it were deleted, one process
// could hold a lock on the removed file while another locked a new one of the same name.
void InstanceMarker::release() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_heldMarker.clear();
}

InstanceMarker::Claim InstanceMarker::claim(const QString& importFolder) {
    m_holder.clear();
    struct stat folder {};
    if (importFolder.isEmpty() || ::stat(QFile::encodeName(importFolder).constData(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode)) {
        release();
        return Claim::NoFolder;
    }
    // Device 0x801 and inode 0x2a in forms mode give "KorFormsMutEx.801.2a". A folder deleted and
    // made again under the same path usually gets another inode, and so another marker.
    const QString marker = QStringLiteral("%1.%2.%3")
                               .arg(markerName(m_mode))
                               .arg(quint64(folder.st_dev), 0, 16)
                               .arg(quint64(folder.st_ino), 0, 16);
    if (m_fd >= 0 && marker == m_heldMarker)
        return Claim::Serving;
    release();
    const QByteArray path = QFile::encodeName(QDir(m_folder).filePath(marker));
    // O_CLOEXEC keeps a started program from inheriting the descriptor and holding the lock after
    // this process ends. The file is not truncated here, since it may still carry another holder's
    // name.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Claim::Serving;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        m_holder = readHolder(fd);
        ::close(fd);
        return Claim::ServedElsewhere;
    }
    const QByteArray self = QStringLiteral("%1 (process %2)\n").arg(m_name).arg(::getpid()).toUtf8();
    // Emptied first so that a shorter name leaves no tail of a longer one. A failure here costs
    // only the name: the lock is already held.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::pwrite(fd, self.constData(), size_t(self.size()), 0);
    }
    m_fd = fd;
    m_heldMarker = marker;
    return Claim::Serving;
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
