#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace ordexa::app {

class Heartbeat;

// How the services of one import folder tell each other apart and notice one that is gone.
struct ClaimOptions {
    QString node; // this service's name among them (the host name unless a setting says otherwise)
    // The share's locks cannot be trusted (some SMB and FUSE set-ups): a service is gone when its
    // heartbeat is older than the lease, and a survivor takes its claims over one at a time.
    bool byHeartbeat = false;
    qint64 heartbeatMs = 5000;
    qint64 leaseMs = 30000;

    bool operator==(const ClaimOptions&) const = default;
};

// The claims of an import folder that several services (machines) share: a service takes a job
// by moving it into a folder of its own, `.claims/NODE/`, where only it works on the job, its
// completion records beside it. It holds a POSIX record lock on each job it claimed, on one byte
// of the folder's lock file chosen by the job's name; the file server drops a dead client's locks
// when its lease ends, so another service that gets the lock knows the claim's owner is gone and
// may finish the job. Each service writes a heartbeat file, which tells who serves the folder
// (and who is gone, where locks cannot be trusted).
class ClaimFolder {
public:
    static const char* const kFolder; // ".claims"

    // importFolder with a trailing "/"; the heartbeat starts at once.
    ClaimFolder(const QString& importFolder, ClaimOptions options);
    ~ClaimFolder();
    ClaimFolder(const ClaimFolder&) = delete;
    ClaimFolder& operator=(const ClaimFolder&) = delete;

    // .claims/NODE/ of this service
    QString ownFolder() const { return m_own; }

    // Moves the job into this service's claim folder: its path there. Empty when another service
    // took it first, or when a claim of that name is still being finished; EFCreateError when the
    // import folder cannot be written.
    QString take(const QByteArray& rawName);
    // The job went through, or is gone: its claim is dropped.
    void release(const QString& claimedPath);
    // Back into the import folder under its own name; false when that name is taken again (it
    // then stays claimed).
    bool giveBack(const QString& claimedPath);
    // A job that a claimed job became (a conversion's result) goes into the import folder under
    // its name, or, when that is taken, with "_1", "_2", ... before its first ".".
    void queue(const QString& written);
    // Whether this service holds the claim.
    bool holds(const QString& claimedPath) const { return m_held.contains(claimedPath); }
    // The claims this service holds, in name order.
    QStringList held() const;
    // Makes this service the holder of the claims whose services are gone (its own from before a
    // restart included), as far as no other service took them first; `recorded` names, per claim
    // folder, the jobs its records speak of (a job whose file went on to the archive leaves its
    // record behind). The claims newly held, job files that may be gone already.
    QStringList adoptOrphans(const std::function<QStringList(const QString& folder)>& recorded);

    // The name a service goes by among those of a folder, from its setting: the host name when
    // blank, made fit to name a folder.
    static QString nodeName(const QString& setting);
    // The claim folder a path lies in (its journal's folder); empty when it lies in none.
    static QString claimFolderOf(const QString& path);
    // The import folder a claim folder lies in, with a trailing "/".
    static QString importFolderOf(const QString& claimFolder);

    struct Node {
        QString name;
        QDateTime lastHeartbeat; // invalid: none written
        int jobs = 0;            // claimed now
    };
    // The services that have served the folder, by name.
    static QList<Node> nodes(const QString& importFolder);

private:
    int lockFileOf(const QString& folder);
    bool lock(const QString& folder, const QString& name);
    void unlock(const QString& claimedPath);
    // Whether the file was written longer ago than the lease (or not at all).
    bool isStale(const QString& file) const;
    bool takeOver(const QString& folder);
    // A takeover under which no claim is held any more is over.
    void endIdleTakeover(const QString& folder);

    QString m_import;
    QString m_own;
    ClaimOptions m_options;
    QHash<QString, int> m_lockFiles; // per claim folder, open for as long as this lives
    QSet<QString> m_held;            // claimed paths
    QSet<QString> m_takeovers;       // folders of gone services this one finishes (heartbeat mode)
    std::unique_ptr<Heartbeat> m_heartbeat;
};

} // namespace ordexa::app
