#pragma once

#include <QString>

namespace ordexa::app {

// The handlers the import scan hands job files to. Each returns when its job is done and has
// then taken the file out of the import folder itself; a failure leaves as an error.
class JobHandlers {
public:
    virtual ~JobHandlers() = default;
    virtual void printTextJob(const QString& path) = 0;
    virtual void processKvxJob(const QString& path, bool unattended, bool mayAskDuplicate) = 0;
    virtual void convertKvcJob(const QString& path) = 0;
    virtual void convertIniJob(const QString& path) = 0;
    // Finishes the jobs a stop cut short after their output was out; runs before the first scan.
    virtual void finishInterruptedJobs() {}
};

} // namespace ordexa::app
