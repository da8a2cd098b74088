/*
 * Builds the designer's main window and keeps its views in step with the document. The canvas
 * holds the current page and the selection; the tabs, inspector, structure tree, rulers and status
 * bar are refreshed from it. Document signals arrive in documentChanged and pagesChanged, tab
 * changes in showPage, and these lead on to selectionChanged, which updates the panels and enables
 * the commands. A fit zoom is remembered in m_fit and worked out again whenever the page or the
 * window changes. DesignReport runs the window modally until closeEvent emits closed.
 */
#include "design/designer/designerwindow.h"

#include "design/designer/designcanvas.h"
#include "design/designer/designercommandtables.h"
#include "design/designer/designerdialogs.h"
#include "design/designer/designericons.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/layoutcheckpanel.h"
#include "design/designer/objectinspector.h"
#include "design/designer/propertyeditors.h"
#include "design/designer/ruler.h"
#include "design/designer/structuretree.h"
#include "design/designercore/bandplacement.h"
#include "design/designercore/clipboardform.h"
#include "design/designercore/designerpreferences.h"
#include "design/designercore/recentfiles.h"
#include "design/designercore/recoverycopies.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace ordexa::designer {

using namespace engine;

// The services are kept by reference or pointer, so they must outlive the window. Without
// preferences the window makes its own; m_ownPreferences is declared before m_preferences because
// the reference may bind to it, and m_settings is then read through that reference.
DesignerWindow::DesignerWindow(Report& report, const DesignerServices& services, QWidget* parent)
    : QMainWindow(parent), m_document(report), m_dialogs(services.dialogs), m_editors(services.editors),
      m_recent(services.recentFiles), m_recovery(services.recovery),
      m_ownPreferences(services.preferences ? nullptr : std::make_unique<DesignerPreferences>()),
      m_preferences(services.preferences ? *services.preferences : *m_ownPreferences),
      m_settings(m_preferences.designSettings()) {
    setWindowFlag(Qt::Window);
    // DesignReport keeps the window on the stack, so closing it must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1180, 800);
    // The window takes 92 percent of the usable screen, capped at 1600 by 1100. On 1920 by 1040
    // the cap gives 1600 by 1040 and the window becomes 1472 by 957.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size().boundedTo(QSize(1600, 1100)) * 0.92);
    // The labels come before createCentralArea, which connects the canvas to m_position.
    m_position = new QLabel(this);
    m_selectionInfo = new QLabel(this);
    statusBar()->addWidget(m_selectionInfo, 1);
    statusBar()->addPermanentWidget(m_position);
    // The commands are created first because the later steps look them up by name, for example for
    // the context menu of the tabs.
    createCommands();
    createMenus();
    createToolBars();
    createCentralArea();
    createPalette();
    createPanels();

    connect(&m_document, &LayoutDocument::changed, this, &DesignerWindow::documentChanged);
    connect(&m_document, &LayoutDocument::layoutReplaced, this, &DesignerWindow::pagesChanged);
    connect(&m_document, &LayoutDocument::modifiedChanged, this, &DesignerWindow::updateCaption);
    // Once the document counts as unmodified there is no unsaved work left to protect, so the
    // recovery copy goes.
    connect(&m_document, &LayoutDocument::modifiedChanged, this, [this](bool modified) {
        if (!modified && m_recovery)
            m_recovery->discard();
    });
    // A layout's sample job is the designer's, kept beside the layout's name.
    connect(&m_document, &LayoutDocument::layoutReplaced, this,
            [this] { m_document.setSampleJob(m_preferences.sampleJob(m_document.fileName())); });
    connect(&m_document, &LayoutDocument::sampleJobChanged, this,
            [this] { m_preferences.setSampleJob(m_document.fileName(), m_document.sampleJob()); });
    // The report was handed over before the connections existed, so its sample job is fetched here
    // once by hand.
    m_document.setSampleJob(m_preferences.sampleJob(m_document.fileName()));
    auto* recoveryTimer = new QTimer(this);
    connect(recoveryTimer, &QTimer::timeout, this, &DesignerWindow::writeRecoveryCopy);
    recoveryTimer->start(kRecoveryInterval);
    // This shows the first page and through it reaches the canvas, inspector, structure tree and
    // palette, so all of them must exist by now.
    pagesChanged();
    updateCaption();
}

DesignerWindow::~DesignerWindow() = default;

// Lays out a grid of two columns: the tabs across the top, then the horizontal ruler, then the
// vertical ruler beside the scrolling canvas. The commands must already exist, since the tab menu
// is made of them.
void DesignerWindow::createCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(central);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_tabs->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tabs->addActions({command(QStringLiteral("add-page")), command(QStringLiteral("add-dialog")),
                        command(QStringLiteral("rename-page")), command(QStringLiteral("delete-page")),
                        command(QStringLiteral("page-setup"))});
    connect(m_tabs, &QTabBar::currentChanged, this, &DesignerWindow::showPage);
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this] { renamePage(); });

    m_canvas = new DesignCanvas(m_document, m_settings);
    m_scroll = new QScrollArea(central);
    // The canvas was created without a parent; from here the scroll area owns it.
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setFrameShape(QFrame::NoFrame);
    QPalette canvasColour = m_scroll->palette();
    canvasColour.setColor(QPalette::Window, DesignCanvas::kBackground);
    m_scroll->setPalette(canvasColour);
    m_scroll->setBackgroundRole(QPalette::Window);
    m_horizontalRuler = new Ruler(Qt::Horizontal, *m_canvas, m_settings, central);
    m_verticalRuler = new Ruler(Qt::Vertical, *m_canvas, m_settings, central);
    auto* corner = new QWidget(central);
    // The corner is as wide as one ruler and as high as the other, so both rulers start where the
    // scroll area does.
    corner->setFixedSize(m_verticalRuler->sizeHint().width(), m_horizontalRuler->sizeHint().height());
    layout->addWidget(m_tabs, 0, 0, 1, 2);
    layout->addWidget(corner, 1, 0);
    layout->addWidget(m_horizontalRuler, 1, 1);
    layout->addWidget(m_verticalRuler, 2, 0);
    layout->addWidget(m_scroll, 2, 1);
    setCentralWidget(central);

    // The rulers follow the canvas wherever the scroll area puts it; a fit follows the window.
    m_canvas->installEventFilter(this);
    m_scroll->installEventFilter(this);
    // Only the direction of the steps counts. Going through the commands keeps the wheel and the
    // menu on the same zoom path.
    connect(m_canvas, &DesignCanvas::zoomStepped, this, [this](int steps) {
        command(steps > 0 ? QStringLiteral("zoom-in") : QStringLiteral("zoom-out"))->trigger();
    });

    connect(m_canvas, &DesignCanvas::contextMenuRequested, this, [this](QPoint at) {
        if (QAction* chosen = m_dialogs.chooseAction(contextActions(), at))
            chosen->trigger();
    });
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &DesignerWindow::selectionChanged);
    connect(m_canvas, &DesignCanvas::objectActivated, this, &DesignerWindow::activateObject);
    connect(m_canvas, &DesignCanvas::failed, this,
            [this](const QString& message) { m_dialogs.showError(message); });
    // Queued, so the label changes from the event loop and not in the middle of the canvas's mouse
    // handling.
    connect(m_canvas, &DesignCanvas::mousePositionChanged, m_position, &QLabel::setText,
            Qt::QueuedConnection);
}

// Wraps a panel in a dock widget, which becomes the panel's parent; showLayoutCheck relies on that
// to get from the panel to its dock. The object name is what QMainWindow uses to identify a dock
// when it saves or restores its state, so it should be unique and stay the same.
QDockWidget* DesignerWindow::addPanel(const QString& title, const QString& name, QWidget* panel,
                                      Qt::DockWidgetArea area, bool closable) {
    auto* dock = new QDockWidget(title, this);
    dock->setObjectName(name);
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable |
                      (closable ? QDockWidget::DockWidgetClosable : QDockWidget::NoDockWidgetFeatures));
    dock->setWidget(panel);
    addDockWidget(area, dock);
    return dock;
}

void DesignerWindow::createPanels() {
    const auto chosen = [this](ReportComponent* component) { select({component}); };
    m_inspector = new ObjectInspector(m_document, m_settings, m_dialogs, m_editors, this);
    addPanel(QStringLiteral("Object inspector"), QStringLiteral("inspector"), m_inspector,
             Qt::RightDockWidgetArea)
        ->setMinimumWidth(290);
    connect(m_inspector, &ObjectInspector::componentChosen, this, chosen);

    // The structure and the dictionary share the place below the inspector.
    m_structure = new StructureTree(m_document, this);
    QDockWidget* structure = addPanel(QStringLiteral("Structure"), QStringLiteral("structure"), m_structure,
                                      Qt::RightDockWidgetArea);
    connect(m_structure, &StructureTree::componentChosen, this, chosen);
    m_dictionary = new DictionaryPanel(m_document, m_dialogs, this);
    QDockWidget* dictionary = addPanel(QStringLiteral("Dictionary"), QStringLiteral("dictionary"),
                                       m_dictionary, Qt::RightDockWidgetArea);
    // Tabbing puts both docks in one place, and raising decides which of them is in front at the
    // start.
    tabifyDockWidget(structure, dictionary);
    dictionary->raise();

    m_check = new LayoutCheckPanel(m_document, this);
    addPanel(QStringLiteral("Layout check"), QStringLiteral("check"), m_check, Qt::BottomDockWidgetArea, true)
        ->hide();
    // The check reports a name, not a pointer, so a component deleted since the check ran is
    // simply not found and nothing is selected.
    connect(m_check, &LayoutCheckPanel::componentChosen, this, [this](const QString& name) {
        if (ReportComponent* component = m_document.report().findComponent(name))
            select({component});
    });
}

void DesignerWindow::showLayoutCheck() {
    // The cast holds because addPanel made the dock the panel's direct parent.
    auto* dock = static_cast<QDockWidget*>(m_check->parentWidget());
    // The height is set only when the panel was hidden, so a height the user has dragged survives
    // a repeated call. A window 1200 high gives 200, one 600 high gives the minimum of 120.
    if (dock->isHidden()) {
        dock->show();
        // A strip under the page, not half the window.
        resizeDocks({dock}, {std::max(120, height() / 6)}, Qt::Vertical);
    }
    dock->raise();
    m_check->refresh();
}

// Pages and selection

ReportPage* DesignerWindow::currentPage() const {
    return m_canvas->page();
}

void DesignerWindow::select(const QList<ReportComponent*>& selection) {
    // What lies on another page shows that page first.
    ReportPage* page = pageOf(m_document.report(), selection.value(0));
    // Changing the tab runs showPage, which puts the page on the canvas. That has to happen before
    // setSelection, which would otherwise meet the old page.
    if (page && page != currentPage()) {
        const auto& pages = m_document.report().pages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == page)
                m_tabs->setCurrentIndex(int(i));
    }
    m_canvas->setSelection(selection);
}

// Rebuilds the tabs from the report and keeps the shown page if it is still in the layout.
// Otherwise the first report page is taken, or the first page of all when there is no report page.
void DesignerWindow::pagesChanged() {
    // Removing and adding tabs would emit currentChanged and run showPage for passing states, so
    // the signals are blocked and showPage is called once at the end if needed.
    const QSignalBlocker blocker(m_tabs);
    ReportPage* current = currentPage();
    const auto& pages = m_document.report().pages();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    // A layout opens on its first report page; its dialog pages are a tab away.
    int currentIndex = 0;
    if (!isInLayout(m_document.report(), current)) {
        const auto report = std::find_if(pages.begin(), pages.end(), [](const auto& page) {
            return page->kind() == ReportPage::Kind::Report;
        });
        if (report != pages.end())
            current = report->get();
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        m_tabs->addTab(pages[i]->name());
        m_tabs->setTabIcon(int(i), designerIcon(pages[i]->kind() == ReportPage::Kind::Report
                                                    ? QStringLiteral("new")
                                                    : QStringLiteral("dialog-add")));
        if (pages[i].get() == current)
            currentIndex = int(i);
    }
    m_tabs->setCurrentIndex(currentIndex);
    // With the signals blocked the canvas has not heard of the new tab. When the page stayed the
    // same, the call is skipped and the canvas keeps its state.
    if (!pages.empty() && pages[size_t(currentIndex)].get() != currentPage())
        showPage(currentIndex);
}

void DesignerWindow::showPage(int index) {
    const auto& pages = m_document.report().pages();
    // A tab bar without tabs reports index -1, and the index may not match the pages while they
    // change.
    if (index < 0 || size_t(index) >= pages.size())
        return;
    // The canvas comes first, since currentPage, and with it the three calls below, reads the page
    // from it.
    m_canvas->setPage(pages[size_t(index)].get());
    updatePalette();
    zoomToFit(m_fit);
    selectionChanged();
}

void DesignerWindow::updatePalette() {
    const bool dialog = currentPage() && currentPage()->kind() == ReportPage::Kind::Dialog;
    // A tool's data says where its object kind may be placed. On a dialog page only tools marked
    // DialogPage are shown, on a report page only the others; tools without data keep their
    // visibility.
    for (QAction* tool : m_tools->actions())
        if (tool->data().isValid())
            tool->setVisible((tool->data().toInt() == int(ObjectPlacement::DialogPage)) == dialog);
    command(QStringLiteral("band-palette"))->setVisible(!dialog);
    for (BandType type : bandTypes())
        command(QStringLiteral("insert-") + bandTypeName(type))->setEnabled(!dialog);
    command(QStringLiteral("page-setup"))->setEnabled(!dialog);
}

// Brings the panels, the commands and the status bar in line with the canvas's selection. It also
// runs after each document change, because names, positions and sizes may differ while the
// selection is the same.
void DesignerWindow::selectionChanged() {
    const QList<ReportComponent*> selection = m_canvas->selection();
    m_inspector->setComponents(selection, currentPage());
    m_structure->showSelection(selection);
    const bool objects = !m_canvas->selectedObjects().isEmpty();
    // Aligning needs two objects and distributing three: with two selected, align-left is enabled
    // and distribute-horizontally is not.
    const bool several = m_canvas->selectedObjects().size() > 1;
    for (const char* name : {"cut", "copy", "duplicate", "front", "back", "edit-object"})
        command(QString::fromLatin1(name))->setEnabled(objects);
    // The page itself counts as a component, but a selection of just the current page cannot be
    // deleted with this command.
    command(QStringLiteral("delete"))
        ->setEnabled(selection != QList<ReportComponent*>{currentPage()} && !selection.isEmpty());
    for (const AlignmentCommand& alignment : kAlignmentCommands)
        command(QString::fromLatin1(alignment.name))->setEnabled(several);
    for (const char* name : {"distribute-horizontally", "distribute-vertically"})
        command(QString::fromLatin1(name))->setEnabled(m_canvas->selectedObjects().size() > 2);
    command(QStringLiteral("insert-child"))->setEnabled(dynamic_cast<Band*>(selection.value(0)) != nullptr);
    if (selection.size() == 1) {
        const ReportComponent& only = *selection.front();
        QString info = QStringLiteral("%1 (%2)").arg(only.name(), only.className());
        // Only report objects have a rectangle to show, converted to the chosen unit; other
        // components show just their name and class.
        if (const auto* object = dynamic_cast<const ReportObject*>(&only)) {
            const QRectF r = object->rect();
            const LengthUnit unit = m_settings.unit;
            info += QStringLiteral("   %1 ; %2   %3 × %4 %5")
                        .arg(toUnit(r.left(), unit), 0, 'f', 1)
                        .arg(toUnit(r.top(), unit), 0, 'f', 1)
                        .arg(toUnit(r.width(), unit), 0, 'f', 1)
                        .arg(toUnit(r.height(), unit), 0, 'f', 1)
                        .arg(unitSuffix(unit));
        }
        m_selectionInfo->setText(info);
    } else {
        m_selectionInfo->setText(selection.isEmpty() ? QString()
                                                     : QStringLiteral("%1 objects").arg(selection.size()));
    }
}

void DesignerWindow::documentChanged() {
    const auto& pages = m_document.report().pages();
    // Compares the tabs with the pages by count and name and rebuilds them only on a difference,
    // so ordinary edits leave the tab bar alone. The count is compared first, which keeps the tab
    // index in the loop within range.
    bool samePages = int(pages.size()) == m_tabs->count();
    for (size_t i = 0; samePages && i < pages.size(); ++i)
        samePages = m_tabs->tabText(int(i)) == pages[i]->name();
    if (!samePages || !isInLayout(m_document.report(), currentPage()))
        pagesChanged();
    // A fit follows the page: its paper or orientation may have changed.
    zoomToFit(m_fit);
    selectionChanged();
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    // The fit waits for the next turn of the event loop, when the scroll area has finished its own
    // resize handling.
    if (watched == m_scroll && event->type() == QEvent::Resize)
        QTimer::singleShot(0, this, [this] { zoomToFit(m_fit); });
    if (watched == m_canvas && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // The canvas's origin in viewport coordinates is the ruler offset: after scrolling 120
        // pixels to the right it is -120.
        const QPoint origin = m_canvas->mapTo(m_scroll->viewport(), QPoint(0, 0));
        m_horizontalRuler->setOffset(origin.x());
        m_verticalRuler->setOffset(origin.y());
    }
    // The filter only watches; passing the events on lets the canvas and the scroll area still
    // handle them.
    return QMainWindow::eventFilter(watched, event);
}

void DesignerWindow::updateCaption() {
    // Qt replaces [*] with its modified mark while setWindowModified is true, and with nothing
    // otherwise.
    setWindowTitle(QStringLiteral("%1[*] - Designer").arg(m_document.displayName()));
    setWindowModified(m_document.isModified());
}

// Runs an edit and shows an engine exception as a message, so that it does not escape into Qt's
// event handling. Exceptions of other types pass through.
void DesignerWindow::run(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const Exception& error) {
        m_dialogs.showFailure(error);
    }
}

// Zoom

void DesignerWindow::setZoom(double zoom) {
    // A zoom set directly ends the fit, so later resizes leave it alone. zoomToFit also comes
    // through here and therefore sets m_fit again afterwards.
    m_fit = Fit::None;
    m_canvas->setZoom(zoom);
    // Without the blocker, changing the box to show the zoom could be taken for a choice made by
    // the user.
    const QSignalBlocker blocker(m_zoom);
    // The box shows the zoom the canvas reports, which need not be the value asked for.
    const int index = m_zoom->findData(m_canvas->zoom());
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    else
        m_zoom->setCurrentText(zoomText(m_canvas->zoom()));
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void DesignerWindow::zoomToPageWidth() {
    zoomToFit(Fit::PageWidth);
}

void DesignerWindow::zoomToFit(Fit fit) {
    if (!currentPage() || fit == Fit::None)
        return;
    // Converts the paper from units of 1/72 inch to pixels at zoom 1: at 96 dpi a width of 600
    // becomes 800 pixels. With 1200 pixels available the page width fit is then 1.5. The result is
    // kept between 0.25 and 4.
    const QSizeF paper = CanvasLayout(*currentPage(), 1).paper().size() * (m_canvas->logicalDpiX() / 72.0);
    // Room for the vertical scroll bar a long page brings.
    const double width =
        m_scroll->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * CanvasLayout::kMargin - 4;
    // Both measures use the scroll area's outer size, not its viewport, which shrinks when scroll
    // bars appear and would make the fit depend on its own result.
    const double height = m_scroll->height() - 2 * CanvasLayout::kMargin - 4;
    double zoom = width / paper.width();
    if (fit == Fit::WholePage)
        zoom = std::min(zoom, height / paper.height());
    // A dialog page shows at its real size when it fits.
    setZoom(std::clamp(currentPage()->kind() == ReportPage::Kind::Dialog ? std::min(zoom, 1.0) : zoom, 0.25,
                       4.0));
    // Must follow setZoom, which has just reset it to None.
    m_fit = fit;
    const QSignalBlocker blocker(m_zoom);
    // The fit entries of the box carry negative data, -1 for PageWidth and -2 for WholePage, so
    // they cannot be confused with a real zoom factor.
    m_zoom->setCurrentIndex(m_zoom->findData(-double(fit)));
}

void DesignerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Before the window is shown its layout has not settled, so a fit worked out earlier is
    // repeated with the real sizes.
    zoomToFit(m_fit);
}

// A cancelled question or a failed save keeps the window open. Otherwise the recovery copy is
// dropped, also when the user chose to discard the changes, and closed tells DesignReport to
// return.
void DesignerWindow::closeEvent(QCloseEvent* event) {
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_recovery)
        m_recovery->discard();
    Q_EMIT closed();
}

void DesignReport(Report& report, const DesignerServices& services, QWidget* parent) {
    // Declared before the window, so the report stays the current one until the window has been
    // destroyed.
    CurrentReportScope current(report);
    DesignerWindow window(report, services, parent);
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&window, &DesignerWindow::closed, &loop, &QEventLoop::quit);
    window.show();
    // Posted to run once the loop below has started, so the recovery questions appear over a
    // visible window. With the window as context the call is dropped if the window is gone.
    QTimer::singleShot(0, &window, [&window] { window.offerRecovery(); });
    loop.exec();
}

} // namespace ordexa::designer
