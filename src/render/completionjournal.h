#pragma once

#include "render/jobsettings.h"

#include <QByteArray>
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

enum class ClosingStep { OutputRecorded, Recorded, Archived, JobInfoWritten, Dropped };

// Makes the closing steps of a finished job survive a stop at any moment. They are recorded, one
// file per job written atomically, before the first of them runs, and the record is dropped once
// the last has run. At start, before the first scan, the program finishes whatever a record
// still lists. So a finished job is never taken again (and printed or mailed twice), and its
// archive copy never stays without its job-info file.
class CompletionJournal {
public:
    // Without a folder nothing is recorded: the steps simply run.
    explicit CompletionJournal(QString folder = {});

    // The run mode's journal in the user's state folder.
    static QString folderFor(RunMode mode);

    // Runs the steps. Exception, with the record dropped, when the job file can be neither moved
    // into the archive nor deleted: it then stays under its name. A job-info file that cannot be
    // written is reported; the job has gone through all the same.
    void complete(const ClosingSteps& steps);

    // Finishes every recorded job: the steps that had not run, each at most once. A job file that
    // was replaced by a new one of the same name is left to the scan.
    void finishRecorded();

    // The job's output went out (its copies accepted by the printer, its PDF handed to the mail
    // program) but steps that may still be cut short follow (the PDF export) before its closing
    // steps are recorded. Until the job completes, a run of this same job file goes without
    // its output.
    void recordOutput(const QString& jobFile);
    // Whether the output of this very job file went out in an earlier run that did not complete
    // (said in a line for the log).
    bool outputWentOut(const QString& jobFile) const;

    // One line for the log: a step that could not be done, a job finished after an interruption.
    std::function<void(const QString&)> report;
    // Called after each step, also while finishing recorded jobs (tests stop the program here).
    std::function<void(ClosingStep)> afterStep;

private:
    struct Record;
    void run(const Record& record, bool recovering);
    // The records of `recordOutput` that name this job file as it is now.
    QStringList outputRecordsOf(const QString& jobFile) const;
    QString write(const Record& record);
    void step(ClosingStep done) const;
    void tell(const QString& line) const;

    QString m_folder;
    int m_written = 0;
};

// Moves a finished job file to archivedName, or deletes it when that is empty. Exception naming
// the file when that cannot be done.
void ArchiveJobFile(const QString& fileName, const QString& archivedName);

} // namespace ordexa::render
