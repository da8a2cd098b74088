#pragma once

#include "app/core/claimfolder.h"
#include "app/core/importfolder.h"
#include "app/core/importwatch.h"
#include "app/core/readiness.h"
#include "render/jobsettings.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace ordexa {
class Exception;
class TzrLog;
} // namespace ordexa

namespace ordexa::app {

class JobHandlers;
class ShellInteraction;
class ShellSettings;

// One look into the import folder: every job file that its writer is done with handed to its
// handler, kind after kind, and a handler's failure either left for a later scan or logged, put
// aside (".err", else the "errors" sub-folder, else skipped until the file changes) and reported.
// A file that is not ready, cannot be read or was put aside in vain holds up no other.
//
// On a local folder the kernel's word on the folder wakes the scan: with nothing new it lists
// nothing, only looks again at the files that were not ready, and lists everything once every
// safety interval in case word was lost.
class ImportScanner {
public:
    ImportScanner(render::RunMode mode, ShellSettings& settings, JobHandlers& handlers,
                  ShellInteraction& interaction, TzrLog& log);

    // Runs a scan unless one is running. Abort in the failure box calls `abort`, which must end
    // the process. Errors from outside the program's own error classes pass on unchanged.
    void scan();

    // Whether a failure of this kind leaves the file for a later scan, silently.
    static bool isIgnoredKind(const Exception& error);
    // The failure box's text; `putAsideAs` is the name the file has now, relative to the import
    // folder (its ".err" name, or one in "errors"), empty when it was not put aside (it stays, or
    // it was gone): the box says it was renamed only when it was.
    static QString failureText(const QString& message, const QString& fileName, const QString& putAsideAs);

    // A job file the last scan left because its writer did not seem done with it.
    struct Waiting {
        QString name;
        Readiness::Verdict verdict;
    };
    QList<Waiting> waiting() const;

    // How often the whole folder is listed although the kernel reported nothing.
    static constexpr qint64 kSafetyScanMs = 60000;

    bool busy = false;
    // Off: the kernel's word is not asked for and the settle rule alone decides, as on a network
    // folder.
    bool watchFolder = true;
    std::function<void()> abort;
    // Job files that failed or could not be taken, whatever became of them.
    int failures = 0;

private:
    struct Kind;
    std::vector<Kind> kinds();
    void openFolder(const QString& path);
    // Takes over the claims of services that are gone: finished where their output went out, else
    // back into the queue.
    void adoptOrphans();
    // The jobs this service claimed and still has to finish; false when a failure ended it.
    bool runHeldClaims();
    std::vector<FolderEntry> candidates(bool listAll);
    // False when a failure ended it before every file was looked at.
    bool runScan(std::vector<FolderEntry> entries);
    // Whether the file is to be handed over now; notes why not. A name that is not valid UTF-8 is
    // changed first.
    bool consider(FolderEntry& entry);
    bool giveValidName(FolderEntry& entry);
    // Claims one file and hands it to its handler; false when a failure ends the scan.
    bool take(const FolderEntry& entry, const Kind& kind);
    // Hands a claimed job to its handler; false when a failure ends the scan.
    bool work(const FolderEntry& entry, const Kind& kind, const QString& claimed);
    // Back into the queue as the same file it was, as far as readiness goes.
    bool giveBack(const FolderEntry& entry, const QString& claimed);
    static FolderEntry claimedEntry(const QString& claimed);
    // `claimed` is where the job lies now; empty when it is still in the import folder.
    void handleFailure(const Exception& error, const FolderEntry& entry, const QString& claimed);
    // Where the file went, for the failure's log line, when that is not its ".err" name; `where`
    // gets the name it has now (empty when it stays).
    QString putAside(const FolderEntry& entry, const QString& claimed, QString* where = nullptr);

    render::RunMode m_mode;
    ShellSettings& m_settings;
    JobHandlers& m_handlers;
    ShellInteraction& m_interaction;
    TzrLog& m_log;

    ImportFolder m_folder;
    ClaimOptions m_claimOptions;
    std::unique_ptr<ClaimFolder> m_claims;
    qint64 m_nextOrphanLookMs = 0;
    ImportWatch m_watch;
    Readiness m_readiness;
    ScanTime m_now;
    bool m_firstLook = true;
    bool m_listAll = true;
    qint64 m_nextSafetyScanMs = 0;
    QHash<QByteArray, Waiting> m_waiting;     // not ready at the last look
    QSet<QByteArray> m_unreadable;            // logged once, looked at again every scan
    QHash<QByteArray, FileSignature> m_stuck; // failed and could not be put aside
    QHash<QByteArray, QString> m_waitsFor;    // left for a later scan, and why
    QString m_currentFileName;
};

} // namespace ordexa::app
