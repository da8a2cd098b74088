/*
 * Drives the program from a one-second timer. Each tick takes in changed settings, claims the
 * import folder and, only when this process holds it, runs a scan. activate() prepares the folders
 * and the log, and dispatchCommandLine() runs a single request from the command line instead. The
 * busy state keeps a tick from scanning while such a request is being worked on.
 */
#include "app/core/shellcore.h"

#include "app/core/jobhandlers.h"
#include "app/core/shellinteraction.h"
#include "app/core/shellsettings.h"
#include "support/kor.h"
#include "support/logfilelocation.h"

#include <QDir>
#include <QFileInfo>

namespace ordexa::app {

const QString ShellCore::kVersion = QStringLiteral("V 3.20");

ShellCore::ShellCore(render::RunMode mode, const QString& executablePath, ShellSettings& settings,
                     JobHandlers& handlers, ShellInteraction& interaction, TzrLog& log)
    : m_mode(mode), m_executablePath(executablePath), m_settings(settings), m_handlers(handlers),
      m_interaction(interaction), m_log(log), m_scanner(mode, settings, handlers, interaction, m_log),
      m_marker(mode, QFileInfo(executablePath).fileName()) {
    // From the start, so that a failure of the first activation goes where every other one does.
    m_log.SetFileName(logFileFor(mode, executablePath));
    m_log.SetWhatToStore(TToStore::Datum | TToStore::Tijd);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ShellCore::tick);
    m_timer.start();
}

void ShellCore::activate() {
    // What another program wrote to the store is taken in first, so the save below keeps it.
    takeStoreChanges();
    m_log.SetExtraText(kVersion);
    if (m_settings.folderText(WorkFolder::Import).isEmpty()) {
        m_interaction.importPathNotSet();
    } else {
        // A folder that cannot be created is logged and does not stop the start. The save below
        // still runs and keeps the defaults filled in before the failure.
        try {
            setUpFolders();
        } catch (const Exception& error) {
            m_log.AddException(error);
        }
        m_settings.save();
    }
    m_log.SetFileName(logFileFor(m_mode, m_executablePath));
    m_settings.configure(m_mode);
}

// Creates the import folder first, then the others. A folder the user has set is kept; an empty
// one gets a default below the import folder, so with "/jobs/" an empty Pdf setting becomes
// "/jobs/PDF". mkpath() also succeeds for a folder that exists, so this can run at every start.
// The first failure throws and leaves the remaining folders untouched.
void ShellCore::setUpFolders() {
    const auto create = [](const QString& folder) {
        if (!QDir().mkpath(folder))
            throw Exception(QStringLiteral("Error creating ") + folder);
    };
    const QString import = Tkor::instance().AddBackslash(m_settings.folderText(WorkFolder::Import));
    create(import);
    const std::pair<WorkFolder, const char*> defaults[] = {{WorkFolder::Layout, "Layout"},
                                                           {WorkFolder::Archief, "Archief"},
                                                           {WorkFolder::Pdf, "PDF"},
                                                           {WorkFolder::JobInfo, "JobInfo"}};
    for (const auto& [folder, name] : defaults) {
        if (m_settings.folderText(folder).isEmpty())
            m_settings.setFolderText(folder, import + QString::fromLatin1(name));
        create(m_settings.folderText(folder));
    }
}

void ShellCore::takeStoreChanges() {
    if (!m_settings.reloadChangedStore())
        return;
    m_interaction.notice(QStringLiteral("settings reloaded"));
    Q_EMIT settingsReloaded();
}

// The folder setting is read anew each time, so after a settings change the next claim moves to
// the new folder's marker.
InstanceMarker::Claim ShellCore::claimImportFolder() {
    return m_marker.claim(m_settings.folderText(WorkFolder::Import));
}

// Claims the folder and reports only a change of holder, not every second's answer. While the same
// other process holds it, nothing more is said; once that process ends and the claim succeeds, the
// holder becomes empty and the takeover is announced. A missing folder also clears the holder, but
// without a message.
bool ShellCore::servesImportFolder() {
    const InstanceMarker::Claim claim = claimImportFolder();
    const QString holder = claim == InstanceMarker::Claim::ServedElsewhere ? m_marker.holder() : QString();
    if (holder != m_reportedHolder) {
        const QString folder = m_settings.folderText(WorkFolder::Import);
        if (!holder.isEmpty())
            m_interaction.importFolderServedElsewhere(
                QStringLiteral("Import folder %1 is already served by %2; this program does not poll it")
                    .arg(folder, holder));
        else if (claim == InstanceMarker::Claim::Serving)
            m_interaction.notice(
                QStringLiteral("Import folder %1 is served by this program now").arg(folder));
        m_reportedHolder = holder;
    }
    return claim == InstanceMarker::Claim::Serving;
}

void ShellCore::tick() {
    takeStoreChanges();
    // The claim comes last because it has an effect: it can take the marker. With invalid settings
    // or while busy, no new claim is made, and a marker already held is kept.
    if (m_settings.settingsValid() && !busy() && servesImportFolder()) {
        // The timer rests during the scan, so a handler that runs its own event loop, for a dialog
        // say, cannot have this timer start a second tick inside the first. The restart afterwards
        // also leaves a full interval between scans.
        m_timer.stop();
        if (!m_interruptedJobsFinished) {
            // Set before the call, so the clean-up is tried only once. It waits until this process
            // holds the marker, which may be many ticks after the start.
            m_interruptedJobsFinished = true;
            m_handlers.finishInterruptedJobs();
        }
        m_scanner.scan();
        m_timer.start();
    }
    // Sent even when no scan was run.
    Q_EMIT ticked();
}

// Returns true when the option was recognised and dealt with, even if its callback is not set.
// Missing arguments read as empty strings, which match no option, so a plain start falls through
// to the timer and returns false.
bool ShellCore::dispatchCommandLine(const QStringList& arguments) {
    const QString option = arguments.value(0);
    const QString file = arguments.value(1);
    if (option.compare(QStringLiteral("/S"), Qt::CaseInsensitive) == 0) {
        setBusy(true);
        // Only the last three characters are compared, in any letter case: "a.kvt" is printed as
        // text, and every other name goes to the KVX handler, attended and allowed to ask about
        // duplicates.
        if (file.right(3).compare(QStringLiteral("KVT"), Qt::CaseInsensitive) == 0)
            m_handlers.printTextJob(file);
        else
            m_handlers.processKvxJob(file, false, true);
        setBusy(false);
        return true;
    }
    if (option.compare(QStringLiteral("/R"), Qt::CaseInsensitive) == 0) {
        setBusy(true);
        if (registerFileTypes)
            registerFileTypes();
        setBusy(false);
        return true;
    }
    if (option.compare(QStringLiteral("/E"), Qt::CaseInsensitive) == 0) {
        setBusy(true);
        if (editLayoutFile)
            editLayoutFile(file);
        setBusy(false);
        return true;
    }
    if (option.compare(QStringLiteral("/N"), Qt::CaseInsensitive) == 0) {
        if (designNewLayout)
            designNewLayout();
        return true;
    }
    m_timer.start();
    return false;
}

// Must name the same options that dispatchCommandLine() hands to editLayoutFile and
// designNewLayout.
bool ShellCore::opensDesigner(const QStringList& arguments) {
    const QString option = arguments.value(0);
    return option.compare(QStringLiteral("/E"), Qt::CaseInsensitive) == 0 ||
           option.compare(QStringLiteral("/N"), Qt::CaseInsensitive) == 0;
}

QString ShellCore::logFileFor(render::RunMode mode, const QString& executablePath) {
    return logFileBeside(executablePath, mode == render::RunMode::Pdf ? QStringLiteral("Lumexa.txt")
                                                                      : QStringLiteral("Ordexa.txt"));
}

} // namespace ordexa::app
