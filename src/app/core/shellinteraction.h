#pragma once

#include <QString>

namespace ordexa::app {

// What the shell shows: message boxes and the status panel in the program, the log in the
// headless service, a recorder in tests.
class ShellInteraction {
public:
    virtual ~ShellInteraction() = default;
    // The error box "Import path is not set" with a Cancel button.
    virtual void importPathNotSet() = 0;
    // The error box about a failed job with OK and Abort; true when the person chose Abort.
    virtual bool abortAfterFailure(const QString& text) = 0;
    // The job file being processed (empty: none).
    virtual void setJobStatus(const QString& text) = 0;
    // Another process of the run mode polls the import folder, so this one does not: text says
    // which. Said once each time it becomes so.
    virtual void importFolderServedElsewhere(const QString& text) = 0;
    // A line for the operator that asks nothing ("settings reloaded"), for the log.
    virtual void notice(const QString& text) = 0;
};

} // namespace ordexa::app
