#pragma once

#include "render/jobsettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

namespace ordexa::render {

// What is left of a job once its output is out (the last copy accepted by the printer, the PDF
// made and handed over): the job file moved into the archive or deleted, then the job-info file.
struct ClosingSteps {
    QString jobFile;
    QString archivedName; // where the job file goes; empty: it is deleted
    QString jobInfoFile;  // empty: no job info
    QByteArray jobInfoText;
    bool mailed = false; // the mail program had the PDF: nothing is ever mailed again
};

// How far a job got with what must never happen twice: its copies on paper and its mail.
struct JobProgress {
    QString token;     // names the job's copies in the print queue and its mail
    QDateTime started; // when the token was made
    QList<int> copiesAccepted;
    int copyIntended = 0;       // the copy last about to be handed over, recorded before it goes; 0: none
    bool outputWentOut = false; // all of its output went out (so an earlier version recorded it)
    bool resumed = false;       // an earlier process's run of this same job file was cut short
    QString file;               // the record; empty until it is written

    // A copy was to be handed over and was not recorded as accepted: it may or may not have
    // reached the print system, which is to be asked.
    bool handOverOpen() const { return copyIntended > 0 && !copiesAccepted.contains(copyIntended); }
};

enum class ClosingStep { Progress, Recorded, Archived, JobInfoWritten, Dropped, MailStarted, CopyIntended };

// Makes a job's output and closing steps survive a stop at any moment, one record per job,
// each written atomically. While the output goes out, the record says how far it got (a token
// that names the job's print jobs and mail, the copies the printer accepted); before the first
// closing step runs, it is replaced by the closing steps, and dropped once the last has run. At
// start, before the first scan, the program finishes whatever a record still lists. So a job is
// never printed or mailed twice, and its archive copy never stays without its job-info file.
class CompletionJournal {
public:
    // Without a folder nothing is recorded: the steps simply run.
    explicit CompletionJournal(QString folder = {});

    // The run mode's journal in the user's state folder.
    static QString folderFor(RunMode mode);
    // Where the records of the jobs that follow go. Paths below `root` (with a trailing "/"; the
    // shared import folder the records lie in) are kept relative to it, so that a machine that
    // mounts the share at another path finds the job and its archive and job-info files.
    void setFolder(const QString& folder, const QString& root = {}) {
        m_folder = folder;
        m_root = root;
    }

    // The job files the records speak of.
    QStringList recordedJobs() const;
    // Whether a record speaks of this very job file: part of its output went out, or all of it.
    bool hasRecordOf(const QString& jobFile) const;

    // The progress that an earlier, interrupted run of this very job file recorded (said in a
    // line for the log), or a new token for a first run.
    JobProgress progressOf(const QString& jobFile) const;
    // Records it, before the output it names goes out: before each copy is handed over (the copy
    // intended) and after each copy the printer accepted.
    // Nothing is written without a folder; EFCreateError when the record cannot be written,
    // since the output must then not go out.
    void saveProgress(const QString& jobFile, JobProgress& progress);
    // Where the mail program records whether this job's mail went out; empty without a folder.
    QString mailRecordOf(const JobProgress& progress) const;

    // Runs the steps, their record taking the place of the job's progress record. Exception, with
    // the record dropped, when the job file can be neither moved into the archive nor deleted: it
    // then stays under its name. A job-info file that cannot be written is reported; the job has
    // gone through all the same.
    void complete(const ClosingSteps& steps, const JobProgress& progress = {});

    // Finishes every recorded job (those `only` names, when given): the steps that had not run,
    // each at most once. A job file that was replaced by a new one of the same name is left to
    // the scan, as is a job whose output was still going out.
    void finishRecorded(const std::function<bool(const QString& jobFile)>& only = {});

    // Tells the hook below that a step was passed.
    void passed(ClosingStep done) const;

    // One line for the log: a step that could not be done, a job finished after an interruption.
    std::function<void(const QString&)> report;
    // Called after each step, also while finishing recorded jobs (tests stop the program here).
    std::function<void(ClosingStep)> afterStep;

private:
    struct Record;
    std::vector<Record> records() const;
    void run(const Record& record, bool recovering);
    QString newFile(const QDateTime& started);
    // The record goes; one of this run becomes the spare of the next (see writeFileThroughSpare).
    void drop(const QString& recordFile, bool forNextRecord);
    void tell(const QString& line) const;

    QString m_folder;
    QString m_root;
    int m_written = 0;
    QSet<QString> m_ownFiles; // progress records this process wrote and has not dropped
};

// Moves a finished job file to archivedName, or deletes it when that is empty. Exception naming
// the file when that cannot be done.
void ArchiveJobFile(const QString& fileName, const QString& archivedName);

} // namespace ordexa::render
