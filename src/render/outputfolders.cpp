#include "render/outputfolders.h"

#include "support/exceptions.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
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

void rethrowFolderTrouble(const QString& role, const QString& folder, const Exception& error) {
    requireWritableFolder(role, folder);
    throw EFCreateError(error.message());
}

} // namespace ordexa::render
