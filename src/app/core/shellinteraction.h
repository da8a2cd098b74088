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
};

} // namespace ordexa::app
