/*
 * Keeps a recovery copy of the layout on disk and finds the copies that ended sessions left
 * behind. A session owns two files with the same base name, a lock and a copy, and holds an flock
 * on the first from its first write until destruction. The system drops that flock when the
 * process dies, so orphans() can tell a dead session from a running one by trying the lock.
 */
#include "design/designercore/recoverycopies.h"

#include "engine/model/layoutfile.h"
#include "engine/model/report.h"
#include "support/exceptions.h"
#include "support/safefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ordexa::designer {

namespace {

const QString kLockSuffix = QStringLiteral(".lock");
const QString kCopySuffix = QStringLiteral(".kvf");

// The lock also holds the name of the layout the copy is of (one line, UTF-8).
bool lockIsFree(const QString& lockFile) {
    const int fd = ::open(QFile::encodeName(lockFile).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // LOCK_NB makes a held lock fail at once instead of waiting for the other designer to end.
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd); // releases the lock again
    return free;
}

} // namespace

// Process 4711 with the random number 0xc0ffee gets the name "4711-00c0ffee"; the random part
// tells sessions apart when the system reuses a process id. Nothing is created on disk yet.
RecoveryCopies::RecoveryCopies(QString folder)
    : m_folder(std::move(folder)),
      m_session(QStringLiteral("%1-%2")
                    .arg(QCoreApplication::applicationPid())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))) {}

RecoveryCopies::~RecoveryCopies() {
    if (m_lock < 0)
        return;
    // A copy that still exists keeps its lock file, because orphans() searches by lock files and
    // reads the layout's name from them.
    if (!QFileInfo::exists(QDir(m_folder).filePath(m_session + kCopySuffix)))
        QFile::remove(QDir(m_folder).filePath(m_session + kLockSuffix));
    ::close(m_lock);
}

void RecoveryCopies::takeLock() {
    // Later writes reuse the descriptor; the lock is taken on the first write, so a session that
    // never writes leaves no files.
    if (m_lock >= 0)
        return;
    if (!QDir().mkpath(m_folder))
        throw EFCreateError(QStringLiteral("Cannot create the folder \"%1\"").arg(m_folder));
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString lockFile = QDir(m_folder).filePath(m_session + kLockSuffix);
    m_lock = ::open(QFile::encodeName(lockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Blocking: another designer looking for orphans holds it for a moment only.
    if (m_lock < 0 || ::flock(m_lock, LOCK_EX) != 0) {
        if (m_lock >= 0)
            ::close(m_lock);
        // Back to "no lock", so the next write tries again and the destructor does not close the
        // descriptor twice.
        m_lock = -1;
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\"").arg(lockFile));
    }
}

void RecoveryCopies::write(const engine::Report& report) {
    takeLock();
    const QByteArray name = QFile::encodeName(report.FileName());
    // Truncating first matters when the layout gets a shorter name: "b" written over "abc" would
    // otherwise leave "bbc". An untitled layout writes zero bytes, which counts as success.
    if (::ftruncate(m_lock, 0) != 0 ||
        ::pwrite(m_lock, name.constData(), size_t(name.size()), 0) != name.size())
        throw EFCreateError(QStringLiteral("Cannot write the recovery copy's lock in \"%1\"").arg(m_folder));
    writeFileAtomically(QDir(m_folder).filePath(m_session + kCopySuffix), engine::layoutfile::write(report));
}

// The lock stays held, so a later write() can go on under the same session name.
void RecoveryCopies::discard() {
    QFile::remove(QDir(m_folder).filePath(m_session + kCopySuffix));
}

QList<RecoveryCopies::Copy> RecoveryCopies::orphans() const {
    QList<Copy> copies;
    const QDir dir(m_folder);
    for (const QFileInfo& lock : dir.entryInfoList({QStringLiteral("*") + kLockSuffix}, QDir::Files)) {
        const QString session = lock.completeBaseName();
        if (session == m_session || !lockIsFree(lock.filePath()))
            continue;
        const QFileInfo copy(dir.filePath(session + kCopySuffix));
        if (!copy.isFile()) {
            QFile::remove(lock.filePath()); // a designer that ended with nothing unsaved
            continue;
        }
        QFile nameFile(lock.filePath());
        // A lock file that cannot be read gives an empty name, so its copy is still offered, as if
        // untitled.
        const QString layout =
            nameFile.open(QIODevice::ReadOnly) ? QFile::decodeName(nameFile.readAll()) : QString();
        copies << Copy{copy.filePath(), layout, copy.lastModified()};
    }
    std::sort(copies.begin(), copies.end(),
              [](const Copy& a, const Copy& b) { return a.written > b.written; });
    return copies;
}

void RecoveryCopies::remove(const Copy& copy) {
    const QFileInfo info(copy.file);
    QFile::remove(copy.file);
    // The lock goes last: if the process ends between the two steps, a lock without a copy
    // remains, which orphans() clears away. The other order could leave a copy that orphans() no
    // longer finds.
    QFile::remove(info.dir().filePath(info.completeBaseName() + kLockSuffix));
}

} // namespace ordexa::designer
