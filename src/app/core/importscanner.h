#pragma once

#include "app/core/settlefilter.h"
#include "render/jobsettings.h"

#include <QString>
#include <functional>

namespace ordexa {
class Exception;
class TzrLog;
} // namespace ordexa

namespace ordexa::app {

class JobHandlers;
class ShellInteraction;
class ShellSettings;

// One look into the import folder: every job file handed to its handler, kind after kind, and a
// handler's failure either left for a later scan or logged, renamed to ".err" and reported.
class ImportScanner {
public:
    ImportScanner(render::RunMode mode, ShellSettings& settings, JobHandlers& handlers,
                  ShellInteraction& interaction, TzrLog& log);

    // Runs a scan unless one is running. Abort in the failure box calls `abort`, which must end
    // the process. Errors from outside the program's own error classes pass on unchanged.
    void scan();

    // Whether a failure of this kind leaves the file for a later scan, silently.
    static bool isIgnoredKind(const Exception& error);
    // The failure box's text.
    static QString failureText(const QString& message, const QString& fileName);

    bool busy = false;
    std::function<void()> abort;
    // Jobs whose handler failed, whatever became of the file.
    int failures = 0;

private:
    // The names of the non-empty files of the import folder matching pattern, letter case aside.
    QStringList list(const QString& folder, const QString& pattern) const;
    // Hands one file to its handler; false when it has not settled, which ends the scan as a file
    // that cannot be opened yet would.
    bool take(const QString& folder, const QString& name, const std::function<void(const QString&)>& handler);
    void runScan(const QString& folder);
    void handleFailure(const Exception& error, const QString& folder);

    render::RunMode m_mode;
    ShellSettings& m_settings;
    JobHandlers& m_handlers;
    ShellInteraction& m_interaction;
    TzrLog& m_log;
    SettleFilter m_settle;
    QString m_currentFileName;
};

} // namespace ordexa::app
