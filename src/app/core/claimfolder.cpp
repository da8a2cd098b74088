/*
 * Claims job files for one of several services sharing an import folder by renaming them into that
 * service's own folder below it. A claim is a held byte lock plus the moved file: taking one locks
 * first and renames second, and releasing it drops the lock. Claims left behind are adopted where
 * they lie, once their lock is free or, in heartbeat mode, once their folder has been marked as
 * taken over. The set of held paths, the open lock files and the takeover markers are shared by
 * all these steps and have to change together.
 */
#include "app/core/claimfolder.h"

#include "app/core/heartbeat.h"
#include "app/core/importfolder.h"
#include "support/exceptions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ordexa::app {

// Lies below the import folder, so that a claim is a plain rename within one directory tree.
const char* const ClaimFolder::kFolder = ".claims";

namespace {

const QString kLockFile = QStringLiteral(".locks");
const QString kHeartbeat = QStringLiteral(".heartbeat");
const QString kTakeover = QStringLiteral(".takeover");

// The byte of the lock file that stands for a job: two names that meet on one byte only make a
// survivor wait for the other job's owner.
off_t lockOffset(const QString& name) {
    // Every service has to compute the same offset for a name: if the hash or the mask differed
    // between two of them, they would lock different bytes for one job and both get it. The mask
    // keeps the offset between 0 and 2^40 - 1, so it never turns negative as an off_t.
    quint64 hash = 14695981039346656037ULL; // FNV-1a
    for (const char c : name.toUtf8()) {
        hash ^= uchar(c);
        hash *= 1099511628211ULL;
    }
    return off_t(hash & ((quint64(1) << 40) - 1));
}

// Does not wait: false means that another process holds the byte. These locks belong to the
// process, so asking again for a byte it already holds succeeds.
bool setLock(int fd, off_t offset, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    while (::fcntl(fd, F_SETLK, &lock) != 0) {
        if (errno == EINTR)
            continue;
        // POSIX allows either error for a lock held elsewhere; what is left after these means that
        // locking itself failed.
        if (errno == EAGAIN || errno == EACCES)
            return false;
        throw EInOutError(errno,
                          QStringLiteral("The import folder's share takes no locks (%1); set the services "
                                         "to tell each other apart by heartbeat")
                              .arg(QString::fromLocal8Bit(std::strerror(errno))));
    }
    return true;
}

std::optional<QDateTime> modified(const QString& file) {
    const QFileInfo info(file);
    return info.exists() ? std::optional(info.lastModified()) : std::nullopt;
}

// The claims of a claim folder: its job files, and the jobs its records speak of.
QStringList claimsIn(const QString& folder, const QStringList& recorded) {
    // A set, because a job can have both its file and a record here and must count once.
    QSet<QString> names;
    const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& file : files)
        if (ImportFolder::isJobFileName(QFile::encodeName(file)))
            names.insert(file);
    // A job whose file has already left the folder is still a claim while a record names it. The
    // slash is added because path() drops it: "/in/.claims/a/R1.kvx" gives "/in/.claims/a", while
    // folder ends in a slash.
    for (const QString& job : recorded)
        if (QFileInfo(job).path() + u'/' == folder)
            names.insert(QFileInfo(job).fileName());
    QStringList sorted = names.values();
    sorted.sort();
    return sorted;
}

} // namespace

// Paths are built by plain appending, so importFolder has to end in a slash.
ClaimFolder::ClaimFolder(const QString& importFolder, ClaimOptions options)
    : m_import(importFolder), m_options(std::move(options)) {
    m_options.node = nodeName(m_options.node);
    m_own = m_import + QString::fromLatin1(kFolder) + u'/' + m_options.node + u'/';
    m_heartbeat = std::make_unique<Heartbeat>(m_own + kHeartbeat,
                                              QStringLiteral("%1 %2 %3\n")
                                                  .arg(m_options.node, QSysInfo::machineHostName())
                                                  .arg(QCoreApplication::applicationPid()),
                                              m_options.heartbeatMs);
}

ClaimFolder::~ClaimFolder() {
    // Closing the lock files lets go of every claim: a file server may see this service as gone.
    for (const int fd : std::as_const(m_lockFiles))
        ::close(fd);
}

// Keeps one descriptor per folder open for the object's whole life: closing any descriptor of a
// file drops all locks the process has on that file, so opening and closing it per job would free
// the other claims.
int ClaimFolder::lockFileOf(const QString& folder) {
    const auto found = m_lockFiles.constFind(folder);
    if (found != m_lockFiles.cend())
        return *found;
    QDir().mkpath(folder);
    const int fd =
        ::open(QFile::encodeName(folder + kLockFile).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                .arg(folder + kLockFile, QString::fromLocal8Bit(std::strerror(errno))));
    m_lockFiles.insert(folder, fd);
    return fd;
}

// A second call for a claim of this same process would also return true, which is why callers look
// in m_held first.
bool ClaimFolder::lock(const QString& folder, const QString& name) {
    try {
        return setLock(lockFileOf(folder), lockOffset(name), F_WRLCK);
    } catch (const EInOutError&) {
        // Where the share takes no locks, heartbeats and takeovers decide alone; a lock it does
        // refuse still says that the claim is held.
        if (m_options.byHeartbeat)
            return true;
        throw;
    }
}

void ClaimFolder::unlock(const QString& claimedPath) {
    const QFileInfo claim(claimedPath);
    const auto fd = m_lockFiles.constFind(claim.path() + u'/');
    if (fd == m_lockFiles.cend())
        return;
    try {
        setLock(*fd, lockOffset(claim.fileName()), F_UNLCK);
    } catch (const EInOutError&) {
        // a share without locks: nothing was held
    }
}

// Returns the claimed path, or an empty string when the job is not to be had now; throws when the
// folder cannot be written. The lock comes before the rename, so that the file never lies in the
// claim folder unlocked, where another service's adoptOrphans could pick it up.
QString ClaimFolder::take(const QByteArray& rawName) {
    const QString name = QFile::decodeName(rawName);
    const QString claimed = m_own + name;
    if (!QDir().mkpath(m_own))
        throw EFCreateError(QStringLiteral("Import folder not writable (%1: \"%2\" cannot be made)")
                                .arg(m_import, QString::fromLatin1(kFolder) + u'/' + m_options.node));
    // Without the look in m_held, a new file named like a job in progress would get the lock
    // again, fail to rename, and then unlock the job in progress.
    if (m_held.contains(claimed) || !lock(m_own, name))
        return {};
    if (renameNoReplace(QFile::encodeName(m_import) + rawName, QFile::encodeName(claimed)) != 0) {
        // Kept before unlock, whose own system calls may overwrite errno.
        const int error = errno;
        unlock(claimed);
        // Taken by another service, or a claim of that name is still being finished.
        if (error == ENOENT || error == EEXIST)
            return {};
        throw EFCreateError(QStringLiteral("Import folder not writable (%1: %2)")
                                .arg(m_import, QString::fromLocal8Bit(std::strerror(error))));
    }
    m_held.insert(claimed);
    return claimed;
}

// Leaves the file itself alone, and a path that is not held is ignored. The path leaves m_held
// first, since endIdleTakeover looks there for claims that still need the folder.
void ClaimFolder::release(const QString& claimedPath) {
    if (!m_held.remove(claimedPath))
        return;
    unlock(claimedPath);
    endIdleTakeover(QFileInfo(claimedPath).path() + u'/');
}

// Ends a takeover once no held claim lies in the folder. The trailing slash of folder keeps "a/"
// from matching claims in "ab/".
void ClaimFolder::endIdleTakeover(const QString& folder) {
    if (!m_takeovers.contains(folder) ||
        std::any_of(m_held.cbegin(), m_held.cend(),
                    [&](const QString& held) { return held.startsWith(folder); }))
        return;
    m_heartbeat->stopRefreshing(folder + kTakeover);
    QFile::remove(folder + kTakeover);
    m_takeovers.remove(folder);
}

// The lock is kept until the file is back in the import folder. If the rename fails, for instance
// because a new file has that name, the claim stays held.
bool ClaimFolder::giveBack(const QString& claimedPath) {
    if (renameNoReplace(QFile::encodeName(claimedPath),
                        QFile::encodeName(m_import + QFileInfo(claimedPath).fileName())) != 0)
        return false;
    release(claimedPath);
    return true;
}

void ClaimFolder::queue(const QString& written) {
    const QString name = QFileInfo(written).fileName();
    const qsizetype dot = name.indexOf(u'.');
    const QString base = dot < 0 ? name : name.left(dot);
    const QString rest = dot < 0 ? QString() : name.mid(dot);
    // Splits at the first dot, so "R1.a.kvx" is tried as is, then as "R1_1.a.kvx", up to
    // "R1_999.a.kvx". Only a name already in use leads to another try.
    for (int n = 0; n < 1000; ++n) {
        const QString target =
            m_import + (n == 0 ? name : QStringLiteral("%1_%2%3").arg(base).arg(n).arg(rest));
        if (renameNoReplace(QFile::encodeName(written), QFile::encodeName(target)) == 0 || errno != EEXIST)
            return;
    }
}

// Sorted by file name whatever the claim folder, because the set has no order of its own.
QStringList ClaimFolder::held() const {
    QStringList paths = m_held.values();
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
    return paths;
}

// With a lease of 60000 ms, an own heartbeat of 12:01:30 makes a file of 12:00:00 stale (90000
// ms), while one exactly 60000 ms older is not. A missing file counts as stale, but without an own
// heartbeat nothing does.
bool ClaimFolder::isStale(const QString& file) const {
    // Measured by the file server's clock, which wrote this service's own heartbeat last.
    const std::optional<QDateTime> now = modified(m_own + kHeartbeat);
    const std::optional<QDateTime> then = modified(file);
    return now && (!then || then->msecsTo(*now) > m_options.leaseMs);
}

bool ClaimFolder::takeOver(const QString& folder) {
    if (m_takeovers.contains(folder))
        return true;
    const QByteArray marker = QFile::encodeName(folder + kTakeover);
    // The first round may find a stale marker and clear it, the second then creates a new one. If
    // another service was quicker, its fresh marker ends the second round with false.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            // The marker works by existing and by its modification time; its text is not read
            // here, so a failed write does not matter.
            const QByteArray who = m_options.node.toUtf8() + '\n';
            (void)!::write(fd, who.constData(), size_t(who.size()));
            ::close(fd);
            m_takeovers.insert(folder);
            m_heartbeat->refresh(folder + kTakeover);
            return true;
        }
        // A takeover whose taker stopped beating is over: moved aside, whoever does it first.
        if (errno != EEXIST || !isStale(folder + kTakeover))
            return false;
        QFile::rename(folder + kTakeover, folder + kTakeover + u'.' + m_options.node);
        QFile::remove(folder + kTakeover + u'.' + m_options.node);
    }
    return false;
}

// Can be called again and again: claims already held are skipped, so each call returns only the
// newly adopted ones. Their files are not moved, and each is let go through release or giveBack
// like a claim taken here.
QStringList ClaimFolder::adoptOrphans(const std::function<QStringList(const QString& folder)>& recorded) {
    QStringList adopted;
    const QString root = m_import + QString::fromLatin1(kFolder) + u'/';
    const QStringList nodes = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& node : nodes) {
        const QString folder = root + node + u'/';
        const QStringList claims = claimsIn(folder, recorded(folder));
        // Without trusted locks, the claims of a folder are taken over as a whole: its own
        // leftovers by a service, another's once that one is gone, by whoever marks it first.
        const bool mine = m_takeovers.contains(folder) ||
                          (folder == m_own ? !claims.isEmpty() : isStale(folder + kHeartbeat));
        // takeOver runs only for a folder that qualifies, so no marker is put into the folder of a
        // service that still beats.
        if (m_options.byHeartbeat && !(mine && takeOver(folder)))
            continue;
        for (const QString& name : claims) {
            const QString claimed = folder + name;
            if (m_held.contains(claimed) || !lock(folder, name))
                continue;
            m_held.insert(claimed);
            adopted << claimed;
        }
        // Drops the marker at once when the folder yielded no claim to hold.
        endIdleTakeover(folder);
    }
    return adopted;
}

// Makes one visible folder name: " ../a " becomes ".._a" and then "_a", and "..." becomes "node".
// A leading dot would hide the folder from the listings in adoptOrphans and nodes.
QString ClaimFolder::nodeName(const QString& setting) {
    QString name = setting.trimmed();
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    name.replace(u'/', u'_');
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("node") : name;
}

// Goes by the text of the path alone: "/in/.claims/a/R1.kvx" gives "/in/.claims/a/", and
// "/in/R1.kvx" gives an empty string.
QString ClaimFolder::claimFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).path();
    return QFileInfo(QFileInfo(folder).path()).fileName() == QString::fromLatin1(kFolder) ? folder + u'/'
                                                                                          : QString();
}

// Expects the trailing slash that claimFolderOf leaves, as one character is cut off unseen:
// "/in/.claims/a/" gives "/in/".
QString ClaimFolder::importFolderOf(const QString& claimFolder) {
    return QFileInfo(QFileInfo(claimFolder.chopped(1)).path()).path() + u'/';
}

// Only reads, taking no locks or markers, so it can look at folders whose services are at work.
QList<ClaimFolder::Node> ClaimFolder::nodes(const QString& importFolder) {
    QList<Node> found;
    const QString root = QDir(importFolder).filePath(QString::fromLatin1(kFolder)) + u'/';
    for (const QString& name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = root + name + u'/';
        Node node;
        node.name = name;
        // An invalid date stands for a service without a heartbeat file.
        node.lastHeartbeat = modified(folder + kHeartbeat).value_or(QDateTime());
        // Counts job files only; jobs known just from their records are left out, unlike in
        // adoptOrphans.
        node.jobs = int(claimsIn(folder, {}).size());
        found.append(node);
    }
    return found;
}

} // namespace ordexa::app
