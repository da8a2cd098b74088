#pragma once

#include <QString>
#include <QStringList>

namespace ordexa::app {

// The handlers the import scan hands job files to. Each returns when its job is done and has
// then taken the file out of the import folder itself; a failure leaves as an error.
class JobHandlers {
public:
    virtual ~JobHandlers() = default;
    virtual void printTextJob(const QString& path) = 0;
    virtual void processKvxJob(const QString& path, bool unattended, bool mayAskDuplicate) = 0;
    // The conversions give back the job they wrote beside the file they converted.
    virtual QString convertKvcJob(const QString& path) = 0;
    virtual QString convertIniJob(const QString& path) = 0;
    // Finishes the jobs a stop cut short after their output was out; runs before the first scan.
    virtual void finishInterruptedJobs() {}

    // A job claimed from the import folder has its records in its claim folder, where a service
    // that takes the claim over reads them. The jobs the records of a claim folder speak of:
    virtual QStringList recordedJobs(const QString& /*claimFolder*/) { return {}; }
    // Runs the closing steps recorded for the claimed job that had not run.
    virtual void finishRecorded(const QString& /*claimedPath*/) {}
    // Whether part of the claimed job's output went out (so it must not go back to the queue,
    // where another service could print or mail it again).
    virtual bool startedOutput(const QString& /*claimedPath*/) { return false; }
};

} // namespace ordexa::app
