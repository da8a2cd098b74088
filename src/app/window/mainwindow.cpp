/*
 * Builds the main window and its tray icon, and joins the settings, job handlers, core and
 * designer through callbacks. The constructor makes the widgets before the parts that report to
 * them, and the designer entries last because they hook into the core. When the application
 * becomes active, ApplicationEvents1Activate runs the one-time start-up and then starts the poll
 * timer. The tray items hold the text print choices, which are read back through the switch
 * methods. Closing the window ends the process directly through endProcess.
 */
#include "app/window/mainwindow.h"

#include "app/core/renderjobhandlers.h"
#include "app/core/runmode.h"
#include "app/core/servingnodes.h"
#include "app/core/shellcore.h"
#include "app/setup/setupdialog.h"
#include "app/window/dialogshellsettings.h"
#include "app/window/programicons.h"
#include "config/registrystorage.h"
#include "config/setupvalues.h"
#include "design/dataobjectdialogs/windowsqlwaiter.h"
#include "design/dataobjecteditors/dataobjecteditors.h"
#include "design/designer/designerwindow.h"
#include "design/designer/propertyeditors.h"
#include "design/designer/widgetdesignerdialogs.h"
#include "design/designercore/designerentries.h"
#include "design/designercore/designerpreferences.h"
#include "design/designercore/recentfiles.h"
#include "design/designercore/recoverycopies.h"
#include "design/querybuilder/widgets/sqleditorprompts.h"
#include "printing/printersystem.h"
#include "render/widgets/widgetjobinteraction.h"
#include "support/interaction.h"
#include "support/statefolder.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace ordexa::app {

namespace {

const QString kTextJobsOnly = QStringLiteral("Enkel voor TXT en KVT bestanden");
// Shared by both fixed sizes: the window is 237 high when built and 120 from the first activation
// on.
constexpr int kWidth = 316;

} // namespace

TfrmMain::TfrmMain(render::RunMode mode, const QString& executablePath, const QStringList& arguments,
                   printing::PrinterSystem& printers)
    : m_mode(mode), m_arguments(arguments), m_log(std::make_unique<TzrLog>()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Korvane  Ordexa"));
    setWindowIcon(programIcon());
    setFixedSize(kWidth, 237);
    // Centres the window in the area that desktop panels leave free. For an area of 1920 by 1040
    // at the origin the centres are (959, 519) and (157, 118), so the window moves to (802, 401).
    // Without a screen the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    createToolBar();
    createStatusBar();
    createTray();
    // _exit skips destructors and exit handlers, so the open stdio streams are flushed by hand
    // first. Whatever else must happen before the end has to be done by the caller.
    endProcess = [] {
        std::fflush(nullptr);
        ::_exit(0);
    };

    m_jobInteraction =
        std::make_unique<render::WidgetJobInteraction>(printers, engine::kAllPreviewButtons, this);
    m_jobInteraction->onStatus = [this](const QString& text) { setJobStatus(text); };
    // Has this window as its parent, so Qt deletes the dialog after the unique_ptr members are
    // gone, among them m_settings, which keeps a reference to it.
    m_setup = new TfrmSetup(&printers, this);
    m_settings = std::make_unique<DialogShellSettings>(*m_setup);
    m_handlers =
        std::make_unique<RenderJobHandlers>(mode, *m_settings, printers, *m_jobInteraction, *this, *m_log);
    m_handlers->kvx().setProgramFolder(QFileInfo(executablePath).absolutePath());
    m_core = std::make_unique<ShellCore>(mode, executablePath, *m_settings, *m_handlers, *this, *m_log);
    // Goes through the member at the time of the call, so an endProcess replaced after
    // construction counts here too.
    m_core->scanner().abort = [this] { endProcess(); };
    m_core->registerFileTypes = [this] { m_setup->btnRegVerkennerClick(); };
    // A process started to design never polls, from its first tick on.
    if (ShellCore::opensDesigner(m_arguments))
        m_core->setBusy(true);
    createDesignerEntries(storeNameFor(mode));

    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            ApplicationEvents1Activate();
    });
}

// Defined here, where the types the header only declares are complete; the unique_ptr members
// could not be destroyed without that.
TfrmMain::~TfrmMain() = default;

// The report belongs to the job handlers, so this may be called only once m_handlers has been
// made.
engine::Report& TfrmMain::frReport1() {
    return m_handlers->kvx().report();
}

// Needs m_jobInteraction, m_handlers and m_core: the entries work on the handlers' report,
// previews go through the job interaction, and the last lines set callbacks on the core.
void TfrmMain::createDesignerEntries(const QString& storeName) {
    m_designerDialogs = std::make_unique<designer::WidgetDesignerDialogs>(
        [this](engine::Report& report) { m_jobInteraction->showPreview(report); }, this);
    m_propertyEditors = std::make_unique<designer::PropertyEditors>();
    m_dataObjectPrompts = std::make_unique<querybuilder::WidgetSqlEditorPrompts>();
    dataobjecteditors::registerDataObjectEditors(*m_propertyEditors, *m_designerDialogs,
                                                 *m_dataObjectPrompts);
    // The designer's recent files live in the run mode's settings store.
    const QString key = QStringLiteral("Korvane\\") + storeName;
    // The callbacks outlive this function, so they hold the store key by value.
    m_recentFiles = std::make_unique<designer::RecentFiles>(
        [key] {
            TzrRegIni store;
            store.Open(key);
            QStringList files;
            // Slots count from 1. An empty slot is passed over instead of ending the loop, so a
            // gap does not hide the files behind it.
            for (int i = 1; i <= designer::RecentFiles::kMaximum; ++i)
                if (const QString file = store.ReadString(QStringLiteral("Designer"),
                                                          QStringLiteral("RecentFile%1").arg(i), QString());
                    !file.isEmpty())
                    files << file;
            return files;
        },
        [key](const QStringList& files) {
            TzrRegIni store;
            store.Open(key);
            // Every slot is written, since value() gives an empty string past the end of the list.
            // With two files, slot 2 gets files[1] and the slots from 3 on are blanked, so no
            // older names stay behind.
            for (int i = 1; i <= designer::RecentFiles::kMaximum; ++i)
                store.WriteString(QStringLiteral("Designer"), QStringLiteral("RecentFile%1").arg(i),
                                  files.value(i - 1));
        });
    // The unit, the grid and each layout's sample job, beside the recent files.
    m_designerPreferences = std::make_unique<designer::DesignerPreferences>(
        [key](const QString& name) {
            TzrRegIni store;
            store.Open(key);
            return store.ReadString(QStringLiteral("Designer"), name, QString());
        },
        [key](const QString& name, const QString& value) {
            TzrRegIni store;
            store.Open(key);
            store.WriteString(QStringLiteral("Designer"), name, value);
        });
    // Unsaved work of a designer that ends without closing, offered at the next start.
    m_recoveryCopies =
        std::make_unique<designer::RecoveryCopies>(stateFolder() + QStringLiteral("/designer-recovery"));
    m_designerEntries = std::make_unique<designer::DesignerEntries>(
        frReport1(), *m_designerDialogs, [this, storeName](engine::Report& report) {
            // Loaded from the settings store each time a design starts, so timeouts changed in the
            // setup count from the next design on.
            databaseTimeouts() = databaseTimeoutsOf(loadSetupValues(storeName));
            // The layout's database work (a connection that opens with it, "Active", the
            // preview) keeps the designer's events going, with Cancel.
            dataobjects::WindowSqlWaiter waiter; // over the designer's window of the moment
            // Declared after the waiter, so the scope ends before the waiter is destroyed. Both
            // last until DesignReport returns.
            const dataobjects::SqlWaitScope waiting(waiter);
            designer::DesignReport(report,
                                   {*m_designerDialogs, *m_propertyEditors, *m_recentFiles,
                                    m_recoveryCopies.get(), m_designerPreferences.get()},
                                   this);
        });
    // The link runs both ways: the entries set the core's busy state and restart its poll timer,
    // while the core opens new or existing layouts through the entries. These callbacks look up
    // the members when they run.
    m_designerEntries->setBusy = [this](bool busy) { m_core->setBusy(busy); };
    m_designerEntries->startPolling = [this] { m_core->pollTimer().start(); };
    m_core->designNewLayout = [this] { m_designerEntries->DesignNewLayout(); };
    m_core->editLayoutFile = [this](const QString& path) { m_designerEntries->EditLayoutFile(path); };
    connect(btnNieuw, &QToolButton::clicked, this, [this] { m_designerEntries->DesignNewLayout(); });
}

void TfrmMain::createToolBar() {
    auto* toolBar = addToolBar(QStringLiteral("ToolBar1"));
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setMovable(false);
    toolBar->setFixedHeight(54);
    toolBar->setIconSize(QSize(42, 42));
    // Puts the given number of separators in front of the button, so Setup with 2 stands further
    // apart than the others with 1. The toolbar is the button's parent and deletes it.
    const auto button = [&](const char* name, const QString& hint, QStyle::StandardPixmap picture,
                            int separators) {
        for (int i = 0; i < separators; ++i)
            toolBar->addSeparator();
        auto* tool = new QToolButton(toolBar);
        tool->setObjectName(QString::fromLatin1(name));
        tool->setToolTip(hint);
        tool->setIcon(style()->standardIcon(picture));
        tool->setFixedSize(49, 48);
        toolBar->addWidget(tool);
        return tool;
    };
    btnHide = button("btnHide", QStringLiteral("Hide"), QStyle::SP_TitleBarMinButton, 1);
    btnNieuw = button("btnNieuw", QStringLiteral("Edit Layoutfile"), QStyle::SP_FileIcon, 1);
    btnLogfile = button("btnLogfile", QStringLiteral("Toon Logfile"), QStyle::SP_FileDialogDetailedView, 1);
    btnSetup = button("btnSetup", QStringLiteral("Setup"), QStyle::SP_ComputerIcon, 2);
    // btnNieuw is not connected here: its click needs m_designerEntries, so createDesignerEntries
    // does that later.
    connect(btnHide, &QToolButton::clicked, this, &TfrmMain::hideMainWindow);
    connect(btnLogfile, &QToolButton::clicked, this, &TfrmMain::btnLogfileClick);
    connect(btnSetup, &QToolButton::clicked, this, &TfrmMain::btnSetupClick);
}

void TfrmMain::createStatusBar() {
    statusBar()->setSizeGripEnabled(false);
    statusBar()->setFixedHeight(19);
    statusVersion = new QLabel(ShellCore::kVersion, this);
    statusVersion->setObjectName(QStringLiteral("statusVersion"));
    statusVersion->setFixedWidth(80);
    statusJob = new QLabel(this);
    statusJob->setObjectName(QStringLiteral("statusJob"));
    for (QLabel* panel : {statusVersion, statusJob}) {
        panel->setAlignment(Qt::AlignCenter);
        // The stretch factor of 1 gives the job panel the width that the fixed version panel
        // leaves over.
        statusBar()->addWidget(panel, panel == statusJob ? 1 : 0);
    }
}

void TfrmMain::createTray() {
    PopupMenu1 = new QMenu(this);
    N2paginasperblad1 = PopupMenu1->addAction(QStringLiteral("2 paginas per blad"));
    DubbelzijdigVerticaal1 = PopupMenu1->addAction(QStringLiteral("Dubbelzijdig Verticaal"));
    DubbelzijdigHorizontaal1 = PopupMenu1->addAction(QStringLiteral("Dubbelzijdig Horizontaal"));
    for (QAction* item : {N2paginasperblad1, DubbelzijdigVerticaal1, DubbelzijdigHorizontaal1}) {
        item->setCheckable(true);
        item->setStatusTip(kTextJobsOnly);
        item->setToolTip(kTextJobsOnly);
    }
    // A QMenu does not show its items' tool tips unless told to.
    PopupMenu1->setToolTipsVisible(true);
    // The two duplex items are a pair of radio items that may both be off until one is chosen.
    const auto choose = [](QAction* chosen, QAction* other) {
        other->setChecked(false);
        chosen->setChecked(true);
    };
    connect(DubbelzijdigVerticaal1, &QAction::triggered, this,
            [=, this] { choose(DubbelzijdigVerticaal1, DubbelzijdigHorizontaal1); });
    connect(DubbelzijdigHorizontaal1, &QAction::triggered, this,
            [=, this] { choose(DubbelzijdigHorizontaal1, DubbelzijdigVerticaal1); });
    PopupMenu1->addSeparator();
    mnuMachines = PopupMenu1->addMenu(QStringLiteral("Machines"));
    mnuMachines->setObjectName(QStringLiteral("mnuMachines"));
    // Stays hidden until showServingNodes, which runs as the tray menu opens, finds more than one
    // line to list.
    mnuMachines->menuAction()->setVisible(false);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TfrmMain::showServingNodes);
    Openen1 = PopupMenu1->addAction(QStringLiteral("&Open"));
    Exit1 = PopupMenu1->addAction(QStringLiteral("E&xit"));
    connect(Openen1, &QAction::triggered, this, &TfrmMain::showAndRaise);
    // Works while the window is hidden as well, because close() sends the close event to a hidden
    // widget too.
    connect(Exit1, &QAction::triggered, this, &QWidget::close);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    for (auto [item, name] : {std::pair{N2paginasperblad1, "N2paginasperblad1"},
                              {DubbelzijdigVerticaal1, "DubbelzijdigVerticaal1"},
                              {DubbelzijdigHorizontaal1, "DubbelzijdigHorizontaal1"},
                              {Openen1, "Openen1"},
                              {Exit1, "Exit1"}})
        item->setObjectName(QString::fromLatin1(name));

    OrckaTrayIcon1 = new QSystemTrayIcon(programIcon(), this);
    OrckaTrayIcon1->setObjectName(QStringLiteral("OrckaTrayIcon1"));
    OrckaTrayIcon1->setToolTip(QStringLiteral("korvane Ordexa"));
    OrckaTrayIcon1->setContextMenu(PopupMenu1);
    connect(OrckaTrayIcon1, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Only a double click opens the window. The flag drops a second one that arrives
                // while showAndRaise is still running.
                if (reason != QSystemTrayIcon::DoubleClick || m_trayEventBusy)
                    return;
                m_trayEventBusy = true;
                showAndRaise();
                m_trayEventBusy = false;
            });
    // Shown whether or not a tray is there yet: the icon docks when a tray host appears later.
    OrckaTrayIcon1->show();
}

void TfrmMain::showServingNodes() {
    const SetupValues values = m_settings->values();
    // The lease is passed on multiplied by 1000: a value of 30 becomes 30000.
    const QStringList lines =
        servingNodeLines(m_settings->folderText(WorkFolder::Import), values.nodeName,
                         qint64(values.heartbeatLeaseSeconds * 1000), QDateTime::currentDateTime());
    // Clearing deletes the actions of the previous opening, so lines do not pile up. The new ones
    // are disabled because they only inform.
    mnuMachines->clear();
    for (const QString& line : lines)
        mnuMachines->addAction(line)->setEnabled(false);
    // One machine alone serves the folder as it always did: the menu stays as it was.
    mnuMachines->menuAction()->setVisible(lines.size() > 1);
}

void TfrmMain::ApplicationEvents1Activate() {
    if (m_activating)
        return;
    // The boxes opened below run event loops of their own, and closing one can activate the
    // application again; the flag stops that nested call. The guard clears it on each way out, the
    // early returns included.
    m_activating = true;
    const auto done = qScopeGuard([this] { m_activating = false; });
    const bool pdf = m_mode == render::RunMode::Pdf;
    // Done before activate(), so the items are hidden even when that fails.
    if (pdf)
        for (QAction* item : {N2paginasperblad1, DubbelzijdigVerticaal1, DubbelzijdigHorizontaal1})
            item->setVisible(false);
    try {
        m_core->activate();
    } catch (const Exception& error) {
        // Leaves before the one-time part, so m_startupDone is unchanged and, if start-up has not
        // run yet, the next activation tries it again.
        interaction().showException(error);
        return;
    }
    if (pdf) {
        setWindowTitle(QStringLiteral("Korvane  Lumexa"));
        OrckaTrayIcon1->setIcon(pdfModeIcon());
        OrckaTrayIcon1->setToolTip(windowTitle());
        // Takes out the Print button alone and keeps the other preview buttons.
        m_jobInteraction->setButtons(engine::kAllPreviewButtons &
                                     ~engine::PreviewButtons(engine::PreviewButton::Print));
    }
    // The one-time part runs only while m_startupDone is false. Its false result skips the timer
    // for this activation alone: the flag is set by then, so the next activation goes on to start
    // the timer.
    if (!m_startupDone && !runFirstActivation())
        return;
    m_core->pollTimer().start();
}

bool TfrmMain::runFirstActivation() {
    // Set before anything can fail or return, so this part is not run twice, whatever its result.
    m_startupDone = true;
    setFixedSize(kWidth, 120);
    // A process that only designs leaves the import folder to the one that polls it.
    if (!ShellCore::opensDesigner(m_arguments) &&
        m_core->claimImportFolder() == InstanceMarker::Claim::ServedElsewhere) {
        // Has to be set before the hideMainWindow call below, which then leaves the window on
        // screen.
        m_alreadyRunning = true;
        btnHide->setEnabled(false);
    }
    hideMainWindow();
    // value(0) gives an empty string when there are no arguments, so a plain start skips the
    // dispatch.
    if (m_arguments.value(0).startsWith(u'/')) {
        try {
            // True means the process has nothing left to do. close() then leads to endProcess,
            // which as set in the constructor does not come back; the return serves a replacement
            // that does.
            if (m_core->dispatchCommandLine(m_arguments)) {
                close();
                return false;
            }
        } catch (const Exception& error) {
            interaction().showException(error);
            // A layout that cannot be read ends a designing process as its designer would have.
            if (ShellCore::opensDesigner(m_arguments))
                close();
            return false;
        }
    }
    // The designer opened from here never offers the job's data set.
    QStringList& disabled = frReport1().dictionary().DisabledDatasets();
    // The list belongs to the report itself, so the entry lasts for later designs. The check
    // ignores case, so an existing "TBL" keeps "tbl" from being added.
    if (!disabled.contains(QStringLiteral("tbl"), Qt::CaseInsensitive))
        disabled << QStringLiteral("tbl");
    // The stored settings give only the first state of the ticks. From here on the menu items
    // themselves hold the choice, and the user's clicks change it.
    const render::FixedTextPrintSwitches initial = render::initialTextPrintSwitches(m_settings->values());
    N2paginasperblad1->setChecked(initial.twoPagesPerSheet());
    DubbelzijdigVerticaal1->setChecked(initial.duplexVertical());
    DubbelzijdigHorizontaal1->setChecked(initial.duplexHorizontal());
    return true;
}

void TfrmMain::hideMainWindow() {
    // Refused here and not at the callers, which covers the call during start-up as well as the
    // button.
    if (m_alreadyRunning)
        return;
    // Without a tray (some desktops have none) a hidden window could never be reached again.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void TfrmMain::showAndRaise() {
    // show() alone does not bring an already visible window to the front, so it is also raised and
    // asked for the keyboard focus.
    show();
    raise();
    activateWindow();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    event->accept();
    show();
    // The icon is taken away by hand, because ending the process runs no destructor that would do
    // it.
    OrckaTrayIcon1->hide();
    endProcess();
}

void TfrmMain::btnLogfileClick() {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(m_log->FileName()).absoluteFilePath()));
}

void TfrmMain::btnSetupClick() {
    // exec() runs an event loop in which timer ticks would still arrive, so polling is stopped
    // while the settings are being edited. It starts again whichever way the dialog was closed.
    m_core->pollTimer().stop();
    m_setup->exec();
    m_core->pollTimer().start();
}

void TfrmMain::importPathNotSet() {
    QMessageBox::critical(this, QCoreApplication::applicationName(), QStringLiteral("Import path is not set"),
                          QMessageBox::Cancel);
}

bool TfrmMain::abortAfterFailure(const QString& text) {
    // Abort has the reject role in Qt, so closing the box with Escape counts as Abort and returns
    // true; only Ok lets the work go on.
    return QMessageBox::critical(this, QCoreApplication::applicationName(), text,
                                 QMessageBox::Ok | QMessageBox::Abort) == QMessageBox::Abort;
}

void TfrmMain::setJobStatus(const QString& text) {
    statusJob->setText(text);
}

// Said once, without holding up the program: the poll goes on asking for the folder.
void TfrmMain::importFolderServedElsewhere(const QString& text) {
    notice(text);
    // open() returns at once, unlike exec(), so the caller is not held up. The box therefore lives
    // on the heap and deletes itself when closed.
    auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void TfrmMain::notice(const QString& text) {
    try {
        m_log->AddLine(text);
    } catch (const Exception&) {
        // a log that cannot be written loses a line that asks nothing
    }
}

// Reads the tray item at each call, so a tick changed in the menu counts from the next query on.
bool TfrmMain::twoPagesPerSheet() const {
    return N2paginasperblad1->isChecked();
}
// The user's clicks never leave this and duplexHorizontal() both true, since choosing one item
// clears the other; both may be false.
bool TfrmMain::duplexVertical() const {
    return DubbelzijdigVerticaal1->isChecked();
}
bool TfrmMain::duplexHorizontal() const {
    return DubbelzijdigHorizontaal1->isChecked();
}

} // namespace ordexa::app
