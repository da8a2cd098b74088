/*
 * Runs print jobs, KVX jobs and conversions for the import scan, and keeps the completion records
 * that let a cut-short job be finished later. One journal object serves all jobs in turn: before a
 * job runs or its records are consulted, the journal is pointed at the folder that belongs to the
 * job's path. Jobs must therefore run one after another. The conversions leave the journal alone.
 */
#include "app/core/renderjobhandlers.h"

#include "app/core/claimfolder.h"
#include "app/core/shellsettings.h"
#include "render/iniconversion.h"
#include "render/kvcconversion.h"
#include "support/log.h"

namespace ordexa::app {

RenderJobHandlers::RenderJobHandlers(render::RunMode mode, ShellSettings& settings,
                                     printing::PrinterSystem& printers, render::JobInteraction& interaction,
                                     const render::TextPrintSwitches& switches, TzrLog& log)
    : m_settings(settings), m_ownJournal(render::CompletionJournal::folderFor(mode)), m_journal(m_ownJournal),
      m_kvx(mode, &printers, interaction), m_text(printers, switches) {
    // The callbacks hold `interaction` and `log` by reference, so both must outlive this object.
    m_text.onStatus = [&interaction](const QString& text) { interaction.setStatus(text); };
    m_journal.report = [&log](const QString& line) { log.AddLine(line); };
    m_kvx.setJournal(m_journal);
    m_kvx.setWarningLog([&log](const QString& line) { log.AddLine(line); });
    m_text.setJournal(m_journal);
}

// A path in a claim folder selects that folder's records, any other path this run mode's own. The
// reference returned is to the shared journal, so the next call redirects it too.
render::CompletionJournal& RenderJobHandlers::journalOf(const QString& path) {
    const QString claimFolder = ClaimFolder::claimFolderOf(path);
    if (claimFolder.isEmpty())
        m_journal.setFolder(m_ownJournal);
    else
        m_journal.setFolder(claimFolder, ClaimFolder::importFolderOf(claimFolder));
    return m_journal;
}

void RenderJobHandlers::finishInterruptedJobs() {
    journalOf(QString()).finishRecorded();
}

QStringList RenderJobHandlers::recordedJobs(const QString& claimFolder) {
    // A separate journal, so that looking into another claim folder does not redirect the shared
    // one.
    render::CompletionJournal journal;
    journal.setFolder(claimFolder, ClaimFolder::importFolderOf(claimFolder));
    return journal.recordedJobs();
}

void RenderJobHandlers::finishRecorded(const QString& claimedPath) {
    // The filter compares whole paths, so `claimedPath` must be spelled exactly as it was
    // recorded.
    journalOf(claimedPath).finishRecorded([&](const QString& job) { return job == claimedPath; });
}

bool RenderJobHandlers::startedOutput(const QString& claimedPath) {
    return journalOf(claimedPath).hasRecordOf(claimedPath);
}

void RenderJobHandlers::printTextJob(const QString& path) {
    // Called only to redirect the journal, which must happen before the job starts.
    journalOf(path);
    m_text.PrintTextJob(path, m_settings.values());
}

void RenderJobHandlers::processKvxJob(const QString& path, bool unattended, bool mayAskDuplicate) {
    journalOf(path);
    m_kvx.ProcessKvxJob(path, unattended, mayAskDuplicate, m_settings.values());
}

QString RenderJobHandlers::convertKvcJob(const QString& path) {
    return render::ConvertKvcJob(path, m_settings.values().kvcIsOem);
}

QString RenderJobHandlers::convertIniJob(const QString& path) {
    return render::ConvertIniJob(path);
}

} // namespace ordexa::app
