#include "render/outputfolders.h"

#include "support/exceptions.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ordexa::render {

void requireWritableFolder(const QString& role, const QString& folder) {
    const QByteArray path = QFile::encodeName(folder);
    if (!QDir().mkpath(folder))
        throw EFCreateError(QStringLiteral("%1 cannot be made (%2)").arg(role, folder));
    if (::access(path.constData(), W_OK | X_OK) != 0)
        throw EFCreateError(QStringLiteral("%1 not writable (%2: %3)")
                                .arg(role, folder, QString::fromLocal8Bit(std::strerror(errno))));
    struct statvfs space {};
    if (::statvfs(path.constData(), &space) != 0)
        return; // what cannot be asked is found by the write
    // The blocks kept for the superuser are the superuser's to use.
    const fsblkcnt_t blocks = ::geteuid() == 0 ? space.f_bfree : space.f_bavail;
    const bool noFileLeft = space.f_files > 0 && space.f_favail == 0;
    if (blocks == 0 || noFileLeft)
        throw EFCreateError(QStringLiteral("%1 full (%2)").arg(role, folder));
}

namespace {

// Whether the folder's file system can give a file of that many bytes now: asked by reserving
// them for a moment in a file of its own.
bool hasRoomFor(const QString& folder, qint64 bytes) {
    QByteArray probe = QFile::encodeName(folder) + "/.ordexa-room-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return true; // what cannot be asked is left to the write's own error
    ::unlink(probe.constData());
    const int result = ::posix_fallocate(fd, 0, off_t(bytes));
    ::close(fd);
    return result != ENOSPC && result != EDQUOT;
}

} // namespace

void rethrowFolderTrouble(const QString& role, const QString& folder, const Exception& error, qint64 needed) {
    requireWritableFolder(role, folder);
    if (needed > 0 && !hasRoomFor(folder, needed))
        throw EFCreateError(QStringLiteral("%1 full (%2)").arg(role, folder));
    throw EFCreateError(error.message());
}

} // namespace ordexa::render
