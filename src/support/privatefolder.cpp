/*
 * Makes a folder in /tmp named after the prefix and user id, and returns its path only if the
 * checks on what stands there succeed.
 */
#include "support/privatefolder.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa {

QString privateTempFolder(const QString& prefix) {
    const QString folder = QStringLiteral("/tmp/%1-%2").arg(prefix).arg(::getuid());
    const QByteArray path = QFile::encodeName(folder);
    ::mkdir(path.constData(), 0700);
    struct stat info {};
    // An existing folder is accepted too. lstat does not follow links, so a symbolic link fails
    // the directory test; 077 covers all group and other permissions.
    if (::lstat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
        (info.st_mode & 077) == 0)
        return folder;
    return QString();
}

} // namespace ordexa
