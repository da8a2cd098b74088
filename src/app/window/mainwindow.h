#pragma once

#include "app/core/shellinteraction.h"
#include "render/jobsettings.h"
#include "render/textprintswitches.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace ordexa {
class TfrmSetup;
class TzrLog;
namespace printing {
class PrinterSystem;
}
namespace render {
class WidgetJobInteraction;
}
namespace engine {
class Report;
}
namespace designer {
class DesignerEntries;
class PropertyEditors;
class DesignerPreferences;
class RecentFiles;
class RecoveryCopies;
class WidgetDesignerDialogs;
} // namespace designer
namespace querybuilder {
class WidgetSqlEditorPrompts;
}
} // namespace ordexa

namespace ordexa::app {

class DialogShellSettings;
class RenderJobHandlers;
class ShellCore;

// The program's window: a small toolbar and status bar, usually hidden, with the program living
// in the tray. It owns the long-lived parts (log, job handlers, poll) and runs the start-up work
// each time the program becomes the active application.
class TfrmMain : public QMainWindow, public ShellInteraction, public render::TextPrintSwitches {
    Q_OBJECT

public:
    // `arguments` are the command line without the program name.
    TfrmMain(render::RunMode mode, const QString& executablePath, const QStringList& arguments,
             printing::PrinterSystem& printers);
    ~TfrmMain() override;

    // The start-up work; runs at every activation of the application, but not again while it
    // runs (a trigger that arrives while its box is open finds it running).
    void ApplicationEvents1Activate();
    void hideMainWindow();

    void importPathNotSet() override;
    bool abortAfterFailure(const QString& text) override;
    void setJobStatus(const QString& text) override;
    void importFolderServedElsewhere(const QString& text) override;
    void notice(const QString& text) override;

    bool twoPagesPerSheet() const override;
    bool duplexVertical() const override;
    bool duplexHorizontal() const override;

    ShellCore& core() { return *m_core; }
    TfrmSetup& setup() { return *m_setup; }
    // The report object the jobs and the designer work on.
    engine::Report& frReport1();
    // The specialised property editors the designer offers (the data objects' dialogs).
    designer::PropertyEditors& propertyEditors() { return *m_propertyEditors; }
    bool startupDone() const { return m_startupDone; }
    // Another process of the run mode served the import folder at the first activation: this
    // window stays on screen and its Hide button is off.
    bool alreadyRunning() const { return m_alreadyRunning; }
    // Fills the tray menu's list of machines afresh (each time the menu opens).
    void showServingNodes();

    QToolButton* btnHide;
    QToolButton* btnNieuw;
    QToolButton* btnLogfile;
    QToolButton* btnSetup;
    QLabel* statusVersion;
    QLabel* statusJob;
    QSystemTrayIcon* OrckaTrayIcon1;
    QMenu* PopupMenu1;
    QAction* N2paginasperblad1;
    QAction* DubbelzijdigVerticaal1;
    QAction* DubbelzijdigHorizontaal1;
    QAction* Openen1;
    QAction* Exit1;
    // The machines that serve the import folder, when it is shared by more than this one.
    QMenu* mnuMachines;

    // Ends the process at once, as closing the window always does.
    std::function<void()> endProcess;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolBar();
    void createStatusBar();
    void createTray();
    // The one-time part; false when the rest of the activation is to be skipped.
    bool runFirstActivation();
    void showAndRaise();
    void btnLogfileClick();
    void btnSetupClick();
    void createDesignerEntries(const QString& storeName);

    render::RunMode m_mode;
    bool m_alreadyRunning = false;
    QStringList m_arguments;
    bool m_startupDone = false;
    bool m_activating = false;
    bool m_trayEventBusy = false;
    std::unique_ptr<TzrLog> m_log;
    std::unique_ptr<render::WidgetJobInteraction> m_jobInteraction;
    TfrmSetup* m_setup = nullptr;
    std::unique_ptr<DialogShellSettings> m_settings;
    std::unique_ptr<RenderJobHandlers> m_handlers;
    std::unique_ptr<ShellCore> m_core;
    std::unique_ptr<designer::WidgetDesignerDialogs> m_designerDialogs;
    std::unique_ptr<querybuilder::WidgetSqlEditorPrompts> m_dataObjectPrompts;
    std::unique_ptr<designer::PropertyEditors> m_propertyEditors;
    std::unique_ptr<designer::RecentFiles> m_recentFiles;
    std::unique_ptr<designer::RecoveryCopies> m_recoveryCopies;
    std::unique_ptr<designer::DesignerPreferences> m_designerPreferences;
    std::unique_ptr<designer::DesignerEntries> m_designerEntries;
};

} // namespace ordexa::app
