/*
 * Takes job files from the import folder and hands them to the handler for their extension, one
 * scan per call of scan(). A scan opens the folder if it changed, adopts orphaned claims when that
 * is due, goes on with the claims it holds and then considers new files. A job is claimed before
 * its handler runs, and afterwards released, given back, put aside or kept for a later scan. A
 * false from work() or take() ends the scan at the first failed job. Waiting, unreadable and stuck
 * files are remembered by raw name between scans, until openFolder() opens another folder.
 */
#include "app/core/importscanner.h"

#include "app/core/jobhandlers.h"
#include "app/core/shellinteraction.h"
#include "app/core/shellsettings.h"
#include "support/log.h"
#include "support/trimblanks.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

namespace ordexa::app {

namespace {

const QString kIgnoredKinds = QStringLiteral("EFOPENERROR-EINOUTERROR-EFCREATEERROR-EPRINTER");

// Clears the busy flag however the scan ends.
class BusyScope {
public:
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    bool& m_busy;
};

ClaimOptions claimOptions(const SetupValues& values) {
    // Filled by position, so the order has to follow the fields of ClaimOptions: swapping the two
    // times would still compile. Seconds become milliseconds, 5 giving 5000.
    return {values.nodeName, values.claimByHeartbeat, qint64(values.heartbeatSeconds * 1000),
            qint64(values.heartbeatLeaseSeconds * 1000)};
}

} // namespace

struct ImportScanner::Kind {
    const char* extension;
    bool formsModeOnly;
    bool sorted;                                    // taken in name order
    std::function<QString(const QString&)> handler; // gives back the job a conversion wrote
};

ImportScanner::ImportScanner(render::RunMode mode, ShellSettings& settings, JobHandlers& handlers,
                             ShellInteraction& interaction, TzrLog& log)
    : m_mode(mode), m_settings(settings), m_handlers(handlers), m_interaction(interaction), m_log(log) {}

bool ImportScanner::isIgnoredKind(const Exception& error) {
    return kIgnoredKinds.contains(error.className().toUpper());
}

QString ImportScanner::failureText(const QString& message, const QString& fileName,
                                   const QString& putAsideAs) {
    const QString crlf = QStringLiteral("\r\n");
    const QString renamed = putAsideAs.isEmpty()
                                ? QString()
                                : QStringLiteral("Dit bestand werd hernoemd naar: ") + putAsideAs +
                                      QStringLiteral("   en wordt niet verder ") + crlf +
                                      QStringLiteral("verwerkt.") + crlf;
    return QStringLiteral("Fout: ") + message + crlf + crlf +
           QStringLiteral("bij het verwerken van het bestand:") + fileName + crlf + renamed +
           QStringLiteral("Druk op Abort om Ordexa volledig te stoppen.");
}

QList<ImportScanner::Waiting> ImportScanner::waiting() const {
    QList<Waiting> list = m_waiting.values();
    std::sort(list.begin(), list.end(), [](const Waiting& a, const Waiting& b) { return a.name < b.name; });
    return list;
}

void ImportScanner::scan() {
    const QString path = m_settings.folderText(WorkFolder::Import);
    if (busy || trimBlanks(path).isEmpty())
        return;
    BusyScope scope(busy);
    // Comes before anything that uses m_claims, which is null until the first folder is opened.
    openFolder(path);
    m_now = ScanTime::now();
    // Watched before it is listed, so nothing that happens meanwhile goes unnoticed.
    const bool watched = watchFolder && m_watch.watch(m_folder.rawPath());
    const bool woken = m_watch.takeEvents();
    // The whole folder is listed when the last scan was cut short, the watch reports something,
    // there is no watch, or the safety time has come; otherwise only the files remembered as
    // waiting or unreadable are looked at.
    const bool listAll = m_listAll || woken || !watched || m_now.steadyMs >= m_nextSafetyScanMs;
    const bool lookForOrphans = m_now.steadyMs >= m_nextOrphanLookMs;
    // Held claims keep an otherwise idle scan going, since a job that waits with its output half
    // done lies outside the listed folder and is retried only through runHeldClaims().
    if (!listAll && !lookForOrphans && m_waiting.isEmpty() && m_unreadable.isEmpty() &&
        m_claims->held().isEmpty())
        return;
    m_interaction.setJobStatus(QString());
    m_readiness.setSettleTime(qRound64(m_settings.values().settleTime * 1000));
    // Until a scan has looked at every file (a failure or an escaping error ends it early), the
    // next one lists the whole folder again.
    m_listAll = true;
    if (lookForOrphans)
        adoptOrphans();
    // Candidates are gathered only after the held claims went through: a failure there leaves the
    // folder unlisted and m_listAll true.
    m_listAll = !(runHeldClaims() && runScan(candidates(listAll)));
    m_firstLook = false;
}

void ImportScanner::adoptOrphans() {
    // Set before the look, so that one that throws is not repeated before a heartbeat interval has
    // passed.
    m_nextOrphanLookMs = m_now.steadyMs + m_claimOptions.heartbeatMs;
    const QStringList adopted =
        m_claims->adoptOrphans([this](const QString& folder) { return m_handlers.recordedJobs(folder); });
    for (const QString& claimed : adopted) {
        // What its service recorded as done is not done again; a job of which nothing went out
        // goes back to the queue.
        m_handlers.finishRecorded(claimed);
        // A claim that neither branch drops, because output was started or its name in the import
        // folder is taken again, stays held and is next for runHeldClaims().
        if (!QFileInfo::exists(claimed))
            m_claims->release(claimed);
        else if (!m_handlers.startedOutput(claimed))
            m_claims->giveBack(claimed);
    }
}

bool ImportScanner::runHeldClaims() {
    // held() gives a list of its own, so work() may drop or give back claims during the loop. A
    // claim whose extension has no kind in this run mode is passed over and stays held.
    for (const QString& claimed : m_claims->held()) {
        const FolderEntry entry = claimedEntry(claimed);
        for (const Kind& kind : kinds())
            if (ImportFolder::hasExtension(entry.rawName, kind.extension) && !work(entry, kind, claimed))
                return false;
    }
    return true;
}

void ImportScanner::openFolder(const QString& path) {
    const ClaimOptions options = claimOptions(m_settings.values());
    if (m_claims && ImportFolder(path).path() == m_folder.path() && options == m_claimOptions)
        return;
    m_folder = ImportFolder(path);
    m_claimOptions = options;
    m_claims.reset(); // its claims let go before another service object takes them
    m_claims = std::make_unique<ClaimFolder>(m_folder.path(), options);
    // Zero makes the look for orphans due at once, so a restarted service can find its own earlier
    // claims in its first scan.
    m_nextOrphanLookMs = 0;
    m_readiness = {};
    m_waiting.clear();
    m_unreadable.clear();
    m_stuck.clear();
    m_waitsFor.clear();
    m_firstLook = true;
    m_listAll = true;
}

std::vector<FolderEntry> ImportScanner::candidates(bool listAll) {
    std::vector<FolderEntry> entries;
    if (listAll) {
        entries = m_folder.listJobFiles();
        m_nextSafetyScanMs = m_now.steadyMs + kSafetyScanMs;
    } else {
        // Copied before m_waiting is cleared below; consider() fills it again in this scan.
        QSet<QByteArray> names = m_unreadable;
        for (auto it = m_waiting.cbegin(); it != m_waiting.cend(); ++it)
            names.insert(it.key());
        for (const QByteArray& name : std::as_const(names))
            if (auto entry = m_folder.look(name))
                entries.push_back(std::move(*entry));
    }
    QSet<QByteArray> present;
    for (const FolderEntry& entry : entries)
        present.insert(entry.rawName);
    // Only a full listing can tell that a file is gone. After a short one, a stuck file would be
    // missing from `present`, lose its mark and be tried again.
    if (listAll) {
        m_readiness.keepOnly(present);
        m_stuck.removeIf([&](const auto& it) { return !present.contains(it.key()); });
        m_waitsFor.removeIf([&](const auto& it) { return !present.contains(it.key()); });
    }
    m_unreadable.removeIf([&](const QByteArray& name) { return !present.contains(name); });
    m_waiting.clear();
    return entries;
}

std::vector<ImportScanner::Kind> ImportScanner::kinds() {
    // The order here is the order of work. The .kvt and .ini jobs are for Forms mode; in other
    // modes such files are left where they are.
    std::vector<Kind> all = {
        {".kvt", true, false,
         [this](const QString& path) {
             m_handlers.printTextJob(path);
             return QString();
         }},
        {".kvx", false, true,
         [this](const QString& path) {
             m_handlers.processKvxJob(path, true, false);
             return QString();
         }},
        {".kvc", false, false, [this](const QString& path) { return m_handlers.convertKvcJob(path); }},
        {".ini", true, false, [this](const QString& path) { return m_handlers.convertIniJob(path); }},
    };
    std::erase_if(
        all, [this](const Kind& kind) { return kind.formsModeOnly && m_mode != render::RunMode::Forms; });
    return all;
}

bool ImportScanner::runScan(std::vector<FolderEntry> entries) {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (const Kind& kind : kinds()) {
        std::vector<FolderEntry*> files;
        // Pointers into `entries`, which must not grow or shrink while they are in use; consider()
        // changes an entry in place when it renames the file.
        for (FolderEntry& entry : entries)
            if (ImportFolder::hasExtension(entry.rawName, kind.extension))
                files.push_back(&entry);
        if (kind.sorted)
            std::stable_sort(files.begin(), files.end(), [&](const FolderEntry* a, const FolderEntry* b) {
                return collator.compare(a->name, b->name) < 0;
            });
        // An unfit file is only skipped, while a failed job ends the scan; the next scan then
        // lists the folder afresh.
        for (FolderEntry* file : files)
            if (consider(*file) && !take(*file, kind))
                return false;
    }
    return true;
}

bool ImportScanner::consider(FolderEntry& entry) {
    const auto stuck = m_stuck.constFind(entry.rawName);
    // A file that could not be put aside is skipped as long as its signature is the same; a write
    // to it lifts the mark, and it is judged anew.
    if (stuck != m_stuck.cend()) {
        if (*stuck == entry.signature)
            return false;
        m_stuck.erase(stuck);
    }
    const Readiness::Verdict verdict =
        m_readiness.verdict(entry, m_watch.state(entry.rawName), m_firstLook, m_now);
    if (verdict != Readiness::Verdict::Ready) {
        m_waiting.insert(entry.rawName, {entry.name, verdict});
        return false;
    }
    if (!entry.validName && !giveValidName(entry))
        return false;
    if (const QString reason = m_folder.unreadableReason(entry.rawName); !reason.isEmpty()) {
        // Taken by another service since the listing: not a word.
        if (!m_folder.look(entry.rawName))
            return false;
        // Counted and logged once, when the file becomes unreadable; later scans find it in
        // m_unreadable and stay silent.
        if (!m_unreadable.contains(entry.rawName)) {
            ++failures;
            m_log.AddLine(QStringLiteral("\"%1\" cannot be read (%2); it is taken once it can be")
                              .arg(entry.name, reason));
        }
        m_unreadable.insert(entry.rawName);
        return false;
    }
    m_unreadable.remove(entry.rawName);
    return true;
}

bool ImportScanner::giveValidName(FolderEntry& entry) {
    const std::optional<FolderEntry> renamed = m_folder.giveValidName(entry);
    if (!renamed && !m_folder.look(entry.rawName))
        return false; // renamed or taken by another service meanwhile
    if (!renamed) {
        ++failures;
        m_log.AddLine(
            QStringLiteral("The file name \"%1\" is not valid UTF-8 and cannot be changed").arg(entry.name) +
            putAside(entry, {}));
        return false;
    }
    m_log.AddLine(QStringLiteral("The file name \"%1\" is not valid UTF-8; the file is taken as \"%2\"")
                      .arg(entry.name, renamed->name));
    entry = *renamed;
    return true;
}

bool ImportScanner::take(const FolderEntry& entry, const Kind& kind) {
    // Handled away by an earlier job of this scan.
    if (!m_folder.look(entry.rawName))
        return true;
    QString claimed;
    try {
        claimed = m_claims->take(entry.rawName);
    } catch (const Exception& error) {
        // No claim yet: the empty path tells handleFailure() to look for the file in the import
        // folder.
        handleFailure(error, entry, {});
        return false;
    }
    // Another service took it first: no failure, not a word.
    return claimed.isEmpty() || work(entry, kind, claimed);
}

bool ImportScanner::work(const FolderEntry& entry, const Kind& kind, const QString& claimed) {
    m_currentFileName = entry.name;
    QString written;
    try {
        written = kind.handler(claimed);
    } catch (const Exception& error) {
        // A .kvx file that ends before its root element closes may still be in the writing. The
        // tests run in this order because giveBack() moves the file: it comes last, and when it or
        // a test before it fails, the error is handled like that of other jobs. Otherwise the file
        // waits and the scan goes on.
        if (ImportFolder::hasExtension(entry.rawName, ".kvx") && xmlEndsBeforeRootCloses(claimed) &&
            m_readiness.waitForRest(entry, m_now) && giveBack(entry, claimed)) {
            m_waiting.insert(entry.rawName, {entry.name, Readiness::Verdict::Unfinished});
            return true;
        }
        handleFailure(error, entry, claimed);
        return false;
    }
    if (!written.isEmpty() && written != claimed)
        m_claims->queue(written);
    m_claims->release(claimed);
    if (m_waitsFor.remove(entry.rawName))
        m_log.AddLine(QStringLiteral("\"%1\" waited and has been taken now").arg(entry.name));
    return true;
}

bool ImportScanner::giveBack(const FolderEntry& entry, const QString& claimed) {
    if (!m_claims->giveBack(claimed))
        return false;
    // Moving a file can change its change time, and so its signature; m_readiness is given the new
    // one together with the old entry.
    if (const std::optional<FolderEntry> back = m_folder.look(entry.rawName))
        m_readiness.follow(entry, back->signature);
    return true;
}

FolderEntry ImportScanner::claimedEntry(const QString& claimed) {
    FolderEntry entry;
    entry.name = QFileInfo(claimed).fileName();
    entry.rawName = QFile::encodeName(entry.name);
    return entry;
}

void ImportScanner::handleFailure(const Exception& error, const FolderEntry& entry, const QString& claimed) {
    // Waiting jobs count as well, so a single headless run with one gives exit status 1.
    ++failures;
    if (isIgnoredKind(error)) {
        // One line when the job starts to wait and whenever the reason changes, not every scan.
        auto reason = m_waitsFor.find(entry.rawName);
        if (reason == m_waitsFor.end() || *reason != error.message())
            m_log.AddLine(QStringLiteral("%1: \"%2\" waits").arg(error.message(), entry.name));
        m_waitsFor.insert(entry.rawName, error.message());
        // Part of it went out: it stays with this service, which goes on where it stopped.
        if (!claimed.isEmpty() && !m_handlers.startedOutput(claimed))
            giveBack(entry, claimed);
        return;
    }
    m_waitsFor.remove(entry.rawName);
    const bool there = claimed.isEmpty() ? bool(m_folder.look(entry.rawName)) : QFileInfo::exists(claimed);
    // One line per failed job, with where its file went when that is not its ".err" name; a file
    // that is gone (done with elsewhere) was renamed to nothing, and neither says it was.
    QString where;
    // putAside() fills `where` while this line is put together; failureText() below needs it, so
    // the log line has to come first.
    m_log.AddLine(error.className() + QStringLiteral(" : ") + error.message() +
                  (there ? putAside(entry, claimed, &where) : QString()));
    m_claims->release(claimed);
    if (m_settings.showErrors() &&
        m_interaction.abortAfterFailure(failureText(error.message(), m_currentFileName, where)) && abort)
        abort();
}

QString ImportScanner::putAside(const FolderEntry& entry, const QString& claimed, QString* where) {
    const PutAside aside = m_folder.putAside(entry, claimed);
    if (where)
        *where = aside.where;
    const QString why =
        QStringLiteral(" - \"%1\" cannot be renamed to \"%1.err\" (%2)").arg(entry.name, aside.reason);
    switch (aside.kind) {
    case PutAside::Kind::Renamed:
        break;
    case PutAside::Kind::MovedToErrors:
        return why + QStringLiteral("; it is moved to \"%1\"").arg(aside.where);
    case PutAside::Kind::Kept:
        // Left in the queue, where it waits until it changes.
        if (!claimed.isEmpty())
            giveBack(entry, claimed);
        // The signature is read after the move back, since the move can change it; with an older
        // one consider() could take the file for changed and try it again on the next scan.
        if (const std::optional<FolderEntry> left = m_folder.look(entry.rawName))
            m_stuck.insert(entry.rawName, left->signature);
        return why + QStringLiteral("; it stays and is skipped until it changes");
    }
    return {};
}

} // namespace ordexa::app
