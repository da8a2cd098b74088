#include "support/safefile.h"

#include "support/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa {

namespace {

// Why the file cannot be written: the new contents go to a temporary file beside it first, so a
// folder that may not be written fails even when the file itself could be.
QString failure(const QString& fileName, const QString& reason) {
    const QString folder = QFileInfo(fileName).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("Cannot create file \"%1\". The folder \"%2\" does not exist.")
            .arg(fileName, QDir::toNativeSeparators(folder));
    QTemporaryFile probe(folder + QStringLiteral("/.ordexa-XXXXXX"));
    if (!probe.open())
        return QStringLiteral("Cannot create file \"%1\". The folder \"%2\" cannot be written to (%3).")
            .arg(fileName, QDir::toNativeSeparators(folder), probe.errorString());
    return QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason);
}

bool writeAll(int fd, const QByteArray& contents) {
    qsizetype done = 0;
    while (done < contents.size()) {
        const ssize_t n = ::write(fd, contents.constData() + done, size_t(contents.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The spare's bytes are on the disk before it takes the name, as a temporary file's are before
// it is renamed: a crash leaves the old file or the new one under the name, and the spare is
// never a record.
bool wroteThroughSpare(const QByteArray& target, const QByteArray& spare, const QByteArray& contents) {
    // Only a plain file of its own: a link put in its place (the folder may be shared) is never
    // followed nor emptied.
    const int fd = ::open(spare.constData(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool own = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1;
    const bool written = own && ::ftruncate(fd, 0) == 0 && writeAll(fd, contents) && ::fdatasync(fd) == 0;
    if (::close(fd) != 0 || !written)
        return false;
    if (::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // An old file of the name becomes the spare in the same step.
    if (errno == EEXIST &&
        ::renameat2(AT_FDCWD, spare.constData(), AT_FDCWD, target.constData(), RENAME_EXCHANGE) == 0)
        return true;
    // A file system that knows neither: a plain rename, which frees the old file's inode.
    return (errno == EINVAL || errno == ENOSYS) && ::rename(spare.constData(), target.constData()) == 0;
}

} // namespace

void writeFileThroughSpare(const QString& fileName, const QString& spare, const QByteArray& contents) {
    // A spare that went meanwhile (a stale-file sweep of another process) or a folder that
    // refuses it: the ordinary way, which also says what is wrong.
    if (!wroteThroughSpare(QFile::encodeName(fileName), QFile::encodeName(spare), contents))
        writeFileAtomically(fileName, contents);
}

void retireAsSpare(const QString& fileName, const QString& spare) {
    const QByteArray from = QFile::encodeName(fileName);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(spare).constData(),
                    RENAME_NOREPLACE) != 0 &&
        errno != ENOENT)
        ::unlink(from.constData());
}

void writeFileAtomically(const QString& fileName, const QByteArray& contents) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        throw EFCreateError(failure(fileName, file.errorString()));
}

QByteArray readWholeFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    QByteArray contents = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot read file \"%1\". %2").arg(fileName, file.errorString()));
    return contents;
}

} // namespace ordexa
