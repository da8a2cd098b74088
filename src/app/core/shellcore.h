#pragma once

#include "app/core/importscanner.h"
#include "app/core/instancemarker.h"
#include "render/jobsettings.h"
#include "support/log.h"

#include <QObject>
#include <QTimer>

namespace ordexa::app {

class JobHandlers;
class ShellInteraction;
class ShellSettings;

// What the program does without its windows: the work at every activation (working folders,
// settings saved, log and settings set up for the run mode), the poll timer and the import scan,
// and the command-line switches. The main window and the headless service drive it.
class ShellCore : public QObject {
    Q_OBJECT

public:
    // `log` is the program's log, which the core points at the run mode's file.
    ShellCore(render::RunMode mode, const QString& executablePath, ShellSettings& settings,
              JobHandlers& handlers, ShellInteraction& interaction, TzrLog& log);

    render::RunMode mode() const { return m_mode; }
    TzrLog& log() { return m_log; }
    // The poll timer: one tick a second, switched off during a scan.
    QTimer& pollTimer() { return m_timer; }
    ImportScanner& scanner() { return m_scanner; }
    bool busy() const { return m_scanner.busy; }
    void setBusy(bool busy) { m_scanner.busy = busy; }

    // The repeating part of an activation, up to the run mode's set-up. An error that the log
    // cannot take leaves it for the standard error report.
    void activate();
    // Before the first scan, finishes the jobs a stop cut short after their output was out.
    void tick();

    // Of the processes of this run mode, the one holding the import folder's marker polls it.
    // The marker names this process after its executable unless told otherwise.
    InstanceMarker& instanceMarker() { return m_marker; }
    InstanceMarker::Claim claimImportFolder();

    // The switches of the first activation ("/S file", "/R", "/E file", "/N"; letter case
    // aside): runs the matching one and returns true, after which the program closes. Errors of
    // the action leave with the busy flag still set, so this process polls no more. An unknown
    // switch only starts the poll timer.
    bool dispatchCommandLine(const QStringList& arguments);
    // What "/R" runs: the file types registered with the desktop.
    std::function<void()> registerFileTypes;
    // What "/E" and "/N" run: the designer on a layout file, or on a new layout.
    std::function<void(const QString& path)> editLayoutFile;
    std::function<void()> designNewLayout;
    // "/E" and "/N" only design: such a process never polls, takes no job and does not count as
    // the run mode's running instance.
    static bool opensDesigner(const QStringList& arguments);

    // Where the run mode's log goes: beside the executable, or, when that folder may not be
    // written (an installed program), in the user's state folder.
    static QString logFileFor(render::RunMode mode, const QString& executablePath);
    static const QString kVersion;

Q_SIGNALS:
    // A tick has ended, with or without a scan.
    void ticked();
    // The settings took in what another program wrote to the store.
    void settingsReloaded();

private:
    void setUpFolders();
    void takeStoreChanges();
    // Claims the import folder, saying so when another process serves it or no longer does.
    bool servesImportFolder();

    render::RunMode m_mode;
    QString m_executablePath;
    ShellSettings& m_settings;
    JobHandlers& m_handlers;
    ShellInteraction& m_interaction;
    TzrLog& m_log;
    ImportScanner m_scanner;
    InstanceMarker m_marker;
    QString m_reportedHolder; // the other process last said to serve the import folder
    QTimer m_timer;
    bool m_interruptedJobsFinished = false;
};

} // namespace ordexa::app
