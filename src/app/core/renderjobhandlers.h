#pragma once

#include "app/core/jobhandlers.h"
#include "render/completionjournal.h"
#include "render/kvxjob.h"
#include "render/textjob.h"

namespace ordexa {
class TzrLog;
}

namespace ordexa::app {

class ShellSettings;

// The job handlers of the program, each reading the live settings as the job starts. Finished
// jobs' closing steps go through the run mode's completion journal; what it cannot do goes to
// `log`.
class RenderJobHandlers : public JobHandlers {
public:
    RenderJobHandlers(render::RunMode mode, ShellSettings& settings, printing::PrinterSystem& printers,
                      render::JobInteraction& interaction, const render::TextPrintSwitches& switches,
                      TzrLog& log);

    void printTextJob(const QString& path) override;
    void processKvxJob(const QString& path, bool unattended, bool mayAskDuplicate) override;
    QString convertKvcJob(const QString& path) override;
    QString convertIniJob(const QString& path) override;
    void finishInterruptedJobs() override;
    QStringList recordedJobs(const QString& claimFolder) override;
    void finishRecorded(const QString& claimedPath) override;
    bool startedOutput(const QString& claimedPath) override;

    render::KvxJobProcessor& kvx() { return m_kvx; }
    render::TextJobPrinter& text() { return m_text; }
    render::CompletionJournal& journal() { return m_journal; }

private:
    // The journal with the job's records: its claim folder's, else the run mode's own.
    render::CompletionJournal& journalOf(const QString& path);

    ShellSettings& m_settings;
    QString m_ownJournal;
    render::CompletionJournal m_journal;
    render::KvxJobProcessor m_kvx;
    render::TextJobPrinter m_text;
};

} // namespace ordexa::app
