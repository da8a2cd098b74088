/*
 * Builds the main window for editing one report layout and turns menu, toolbar, tab and canvas
 * actions into changes of it. Commands are kept by name in a single map, so menus, toolbars and
 * the canvas context menu share the same QAction and are enabled or disabled together. An edit
 * goes to the document, whose change signal comes back to refresh tabs, inspector, status text and
 * rulers. The canvas holds the current page and the selection, and the window asks it rather than
 * keeping copies.
 */
#include "design/designer/designerwindow.h"

#include "design/designer/designcanvas.h"
#include "design/designer/designerdialogs.h"
#include "design/designer/designericons.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/objectinspector.h"
#include "design/designer/propertyeditors.h"
#include "design/designer/ruler.h"
#include "design/designercore/bandplacement.h"
#include "design/designercore/clipboardform.h"
#include "design/designercore/recentfiles.h"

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
#include <QToolBar>
#include <QToolButton>

namespace ordexa::designer {

using namespace engine;

namespace {

// Must stay in ascending order: zooming in takes the first larger step and zooming out walks the
// list backwards. The end values match the limits that zoomToPageWidth() clamps to.
constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1, 1.5, 2, 3, 4};

// The first string is both the command name and the icon name. The position matters too: it
// indexes kAlignmentTexts, is passed to align(), and puts menu separators before entries 3 and 6.
const std::pair<const char*, Alignment> kAlignments[] = {
    {"align-left", Alignment::Lefts},
    {"align-center", Alignment::HorizontalCenters},
    {"align-right", Alignment::Rights},
    {"align-top", Alignment::Tops},
    {"align-middle", Alignment::VerticalCenters},
    {"align-bottom", Alignment::Bottoms},
    {"same-width", Alignment::SameWidth},
    {"same-height", Alignment::SameHeight},
    {"same-size", Alignment::SameSize},
};

// Runs parallel to kAlignments, so an entry added or moved there needs the same change here. The &
// marks the menu mnemonic and is stripped wherever the text is used outside a menu.
const char* const kAlignmentTexts[] = {"Align &left edges", "Align &centres", "Align &right edges",
                                       "Align &top edges",  "Align &middles", "Align &bottom edges",
                                       "Same &width",       "Same &height",   "Same si&ze"};

// Rounds to whole percent: 0.25 becomes "25 %" and a fitted zoom of 0.8734 becomes "87 %".
QString zoomText(double zoom) {
    return QStringLiteral("%1 %").arg(qRound(zoom * 100));
}

} // namespace

// The create calls depend on their order. Menus and toolbars look commands up by name, the palette
// appends to the Insert menu and connects to the canvas, and the first pagesChanged() fills the
// inspector, so each of these has to exist by then.
DesignerWindow::DesignerWindow(Report& report, const DesignerServices& services, QWidget* parent)
    : QMainWindow(parent), m_document(report), m_dialogs(services.dialogs), m_editors(services.editors),
      m_recent(services.recentFiles) {
    setWindowFlag(Qt::Window);
    // DesignReport() keeps the window on the stack, so Qt must not delete it when it closes.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(1180, 800);
    // Takes 92 % of the usable screen area after capping that at 1600 × 1100. With 1920 × 1040
    // available the cap gives 1600 × 1040 and the window 1472 × 957. The size set before remains
    // when there is no primary screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size().boundedTo(QSize(1600, 1100)) * 0.92);
    m_position = new QLabel(this);
    m_selectionInfo = new QLabel(this);
    statusBar()->addWidget(m_selectionInfo, 1);
    statusBar()->addPermanentWidget(m_position);
    createCommands();
    createMenus();
    createToolBars();
    createCentralArea();
    createPalette();
    createInspector();
    createDictionary();

    // Connected after all widgets are built, because the slots touch the tabs, canvas, inspector
    // and rulers without checking for null.
    connect(&m_document, &LayoutDocument::changed, this, &DesignerWindow::documentChanged);
    connect(&m_document, &LayoutDocument::layoutReplaced, this, &DesignerWindow::pagesChanged);
    connect(&m_document, &LayoutDocument::modifiedChanged, this, &DesignerWindow::updateCaption);
    // The document has its layout already, so no signal will announce it; the first fill of tabs
    // and caption is done by hand.
    pagesChanged();
    updateCaption();
}

DesignerWindow::~DesignerWindow() = default;

// An unknown name gives a null action, and the callers in this class use the result at once. A
// renamed command therefore needs every lookup string changed with it.
QAction* DesignerWindow::command(const QString& name) const {
    return m_commands.value(name);
}

// The name becomes the object name and the key in m_commands; inserting a name again would replace
// the earlier entry. The function is tied to triggered, which fires on user activation but not on
// setChecked(), so code can set a check mark without running the command.
QAction* DesignerWindow::addCommand(const QString& name, const QString& text, const QKeySequence& shortcut,
                                    const std::function<void()>& run, const QString& icon) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!icon.isEmpty())
        action->setIcon(designerIcon(icon));
    // Menu text doubles as the tooltip once its mnemonic mark is gone: "Cu&t" with Ctrl+X reads
    // "Cut (Ctrl+X)". A standard key may have no binding on some platform, and then the tip is the
    // bare text.
    QString tip = text;
    tip.remove(u'&');
    action->setToolTip(shortcut.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, shortcut.toString()));
    connect(action, &QAction::triggered, this, run);
    m_commands.insert(name, action);
    return action;
}

// The canvas and the inspector do not exist yet at this point. The lambdas capture this and read
// m_canvas when they are triggered, so the commands can be made first.
void DesignerWindow::createCommands() {
    addCommand(
        QStringLiteral("new"), QStringLiteral("&New"), QKeySequence::New, [this] { newLayout(); },
        QStringLiteral("new"));
    addCommand(
        QStringLiteral("open"), QStringLiteral("&Open…"), QKeySequence::Open, [this] { openLayout(); },
        QStringLiteral("open"));
    addCommand(
        QStringLiteral("save"), QStringLiteral("&Save"), QKeySequence::Save, [this] { save(); },
        QStringLiteral("save"));
    addCommand(QStringLiteral("save-as"), QStringLiteral("Save &as…"), QKeySequence::SaveAs,
               [this] { saveAs(); });
    addCommand(
        QStringLiteral("preview"), QStringLiteral("&Preview"), QKeySequence(Qt::CTRL | Qt::Key_P),
        [this] { preview(); }, QStringLiteral("preview"));
    addCommand(QStringLiteral("close"), QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
               [this] { close(); });

    // The undo stack supplies these two actions and keeps their text and enabled state current
    // itself. They bypass addCommand() and are put into the map by hand, and selectionChanged()
    // leaves them alone.
    QAction* undo = m_document.undoStack().createUndoAction(this, QStringLiteral("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    undo->setIcon(designerIcon(QStringLiteral("undo")));
    m_commands.insert(QStringLiteral("undo"), undo);
    QAction* redo = m_document.undoStack().createRedoAction(this, QStringLiteral("&Redo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setIcon(designerIcon(QStringLiteral("redo")));
    m_commands.insert(QStringLiteral("redo"), redo);

    addCommand(
        QStringLiteral("cut"), QStringLiteral("Cu&t"), QKeySequence::Cut, [this] { cut(); },
        QStringLiteral("cut"));
    addCommand(
        QStringLiteral("copy"), QStringLiteral("&Copy"), QKeySequence::Copy, [this] { copy(); },
        QStringLiteral("copy"));
    addCommand(
        QStringLiteral("paste"), QStringLiteral("&Paste"), QKeySequence::Paste, [this] { paste(); },
        QStringLiteral("paste"));
    addCommand(QStringLiteral("duplicate"), QStringLiteral("D&uplicate"), QKeySequence(Qt::CTRL | Qt::Key_D),
               [this] { duplicate(); });
    addCommand(
        QStringLiteral("delete"), QStringLiteral("&Delete"), QKeySequence(),
        [this] {
            // Does nothing when the selection is just the current page; pages are removed through
            // the delete-page command. Bands and objects both pass, unlike copy and duplicate,
            // which take objects only.
            const QList<ReportComponent*> selection = m_canvas->selection();
            if (selection != QList<ReportComponent*>{currentPage()})
                run([&] { m_document.remove(selection); });
        },
        QStringLiteral("delete"));
    addCommand(QStringLiteral("select-all"), QStringLiteral("Select &all"), QKeySequence::SelectAll,
               [this] { m_canvas->selectAll(); });
    addCommand(
        QStringLiteral("front"), QStringLiteral("Bring to &front"),
        QKeySequence(Qt::CTRL | Qt::Key_BracketRight),
        [this] { run([this] { m_document.bringToFront(m_canvas->selectedObjects()); }); },
        QStringLiteral("front"));
    addCommand(
        QStringLiteral("back"), QStringLiteral("Send to &back"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft),
        [this] { run([this] { m_document.sendToBack(m_canvas->selectedObjects()); }); },
        QStringLiteral("back"));
    addCommand(QStringLiteral("edit-object"), QStringLiteral("&Edit…"), QKeySequence(), [this] {
        // With several objects selected, only the first one is opened.
        if (!m_canvas->selectedObjects().isEmpty())
            activateObject(m_canvas->selectedObjects().front());
    });

    // The index is captured by value, as align() needs it later for both the alignment and its
    // text.
    for (size_t i = 0; i < std::size(kAlignments); ++i) {
        const QString name = QString::fromLatin1(kAlignments[i].first);
        addCommand(
            name, QString::fromLatin1(kAlignmentTexts[i]), QKeySequence(), [this, i] { align(int(i)); },
            name);
    }

    // One command per band type under "insert-" plus the type's name. The menus, the palette's
    // band button and updatePalette() build the same name to find it.
    for (BandType type : bandTypes())
        addCommand(QStringLiteral("insert-") + bandTypeName(type), bandTypeCaption(type), QKeySequence(),
                   [this, type] { insertBand(type); });
    addCommand(
        QStringLiteral("add-page"), QStringLiteral("Add report &page"), QKeySequence(),
        [this] { addPage(ReportPage::Kind::Report); }, QStringLiteral("page-add"));
    addCommand(
        QStringLiteral("add-dialog"), QStringLiteral("Add &dialog page"), QKeySequence(),
        [this] { addPage(ReportPage::Kind::Dialog); }, QStringLiteral("dialog-add"));
    addCommand(QStringLiteral("delete-page"), QStringLiteral("De&lete page"), QKeySequence(),
               [this] { deletePage(); });
    addCommand(QStringLiteral("rename-page"), QStringLiteral("&Rename page…"), QKeySequence(),
               [this] { renamePage(); });
    addCommand(
        QStringLiteral("page-setup"), QStringLiteral("Page &setup…"), QKeySequence(), [this] { pageSetup(); },
        QStringLiteral("page-setup"));

    addCommand(
        QStringLiteral("zoom-in"), QStringLiteral("Zoom &in"), QKeySequence::ZoomIn,
        [this] {
            // Picks the next step above the current zoom, so a fitted 0.87 goes to 1 and 1 goes to
            // 1.5. The 0.001 margin keeps a rounding difference from selecting the step already in
            // use. At 4 no step is left and nothing happens.
            for (double step : kZoomSteps)
                if (step > m_canvas->zoom() + 0.001)
                    return setZoom(step);
        },
        QStringLiteral("zoom-in"));
    addCommand(
        QStringLiteral("zoom-out"), QStringLiteral("Zoom &out"), QKeySequence::ZoomOut,
        [this] {
            // The mirror of zooming in: 0.87 goes to 0.75, and at 0.25 nothing happens.
            for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
                if (*it < m_canvas->zoom() - 0.001)
                    return setZoom(*it);
        },
        QStringLiteral("zoom-out"));
    addCommand(QStringLiteral("zoom-width"), QStringLiteral("Page &width"), QKeySequence(),
               [this] { zoomToPageWidth(); });
    QAction* grid = addCommand(
        QStringLiteral("show-grid"), QStringLiteral("Show &grid"), QKeySequence(),
        [this] {
            // The action is looked up by name because the variable grid has no value yet when this
            // lambda is created.
            m_settings.showGrid = m_commands[QStringLiteral("show-grid")]->isChecked();
            m_canvas->update();
        },
        QStringLiteral("grid"));
    grid->setCheckable(true);
    // Emits toggled, not triggered, so the lambda above does not run here, where there is no
    // canvas to repaint yet.
    grid->setChecked(m_settings.showGrid);
    QAction* snap =
        addCommand(QStringLiteral("snap"), QStringLiteral("&Snap to grid"), QKeySequence(),
                   [this] { m_settings.snapToGrid = m_commands[QStringLiteral("snap")]->isChecked(); });
    snap->setCheckable(true);
    snap->setChecked(m_settings.snapToGrid);
    addCommand(QStringLiteral("grid-size"), QStringLiteral("Grid si&ze…"), QKeySequence(),
               [this] { chooseGridSize(); });
}

void DesignerWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({command(QStringLiteral("new")), command(QStringLiteral("open"))});
    m_recentMenu = file->addMenu(QStringLiteral("Open &recent"));
    // Filled each time it is about to open, so files added or removed since then show up without
    // further bookkeeping.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &DesignerWindow::fillRecentMenu);
    file->addActions({command(QStringLiteral("save")), command(QStringLiteral("save-as"))});
    file->addSeparator();
    file->addAction(command(QStringLiteral("preview")));
    file->addSeparator();
    file->addAction(command(QStringLiteral("close")));

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addActions({command(QStringLiteral("undo")), command(QStringLiteral("redo"))});
    edit->addSeparator();
    for (const char* name : {"cut", "copy", "paste", "duplicate", "delete", "select-all"})
        edit->addAction(command(QString::fromLatin1(name)));
    edit->addSeparator();
    edit->addActions({command(QStringLiteral("front")), command(QStringLiteral("back"))});
    edit->addSeparator();
    edit->addAction(command(QStringLiteral("edit-object")));

    QMenu* insert = menuBar()->addMenu(QStringLiteral("&Insert"));
    QMenu* bands = insert->addMenu(designerIcon(QStringLiteral("band")), QStringLiteral("&Band"));
    for (BandType type : bandTypes())
        bands->addAction(command(QStringLiteral("insert-") + bandTypeName(type)));
    // createPalette() finds the menu again by this object name to append one entry per object
    // class.
    insert->setObjectName(QStringLiteral("insert-menu"));

    QMenu* format = menuBar()->addMenu(QStringLiteral("F&ormat"));
    for (size_t i = 0; i < std::size(kAlignments); ++i) {
        // Splits the commands into horizontal alignment (0 to 2), vertical alignment (3 to 5) and
        // equal sizes (6 to 8).
        if (i == 3 || i == 6)
            format->addSeparator();
        format->addAction(command(QString::fromLatin1(kAlignments[i].first)));
    }

    QMenu* pages = menuBar()->addMenu(QStringLiteral("&Page"));
    for (const char* name : {"add-page", "add-dialog", "rename-page", "delete-page"})
        pages->addAction(command(QString::fromLatin1(name)));
    pages->addSeparator();
    pages->addAction(command(QStringLiteral("page-setup")));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addActions({command(QStringLiteral("zoom-in")), command(QStringLiteral("zoom-out")),
                      command(QStringLiteral("zoom-width"))});
    view->addSeparator();
    view->addActions({command(QStringLiteral("show-grid")), command(QStringLiteral("snap")),
                      command(QStringLiteral("grid-size"))});
    QMenu* units = view->addMenu(QStringLiteral("&Units"));
    // An action group is exclusive by default, so choosing one unit clears the check mark of the
    // previous one.
    auto* unitGroup = new QActionGroup(this);
    for (LengthUnit unit :
         {LengthUnit::Millimetre, LengthUnit::Centimetre, LengthUnit::Inch, LengthUnit::Point}) {
        QAction* action = units->addAction(unitSuffix(unit));
        action->setCheckable(true);
        action->setChecked(unit == m_settings.unit);
        unitGroup->addAction(action);
        // The unit's suffix is both the menu text and the tail of the command name.
        m_commands.insert(QStringLiteral("unit-") + unitSuffix(unit), action);
        // The unit is a setting of the window and makes no edit in the document. The inspector and
        // the rulers have to be told, since no document signal follows.
        connect(action, &QAction::triggered, this, [this, unit] {
            m_settings.unit = unit;
            m_inspector->refresh();
            m_horizontalRuler->update();
            m_verticalRuler->update();
        });
    }
}

void DesignerWindow::createToolBars() {
    QToolBar* standard = addToolBar(QStringLiteral("Standard"));
    standard->setObjectName(QStringLiteral("standard"));
    standard->setIconSize(QSize(20, 20));
    for (const char* name : {"new", "open", "save", "preview"})
        standard->addAction(command(QString::fromLatin1(name)));
    standard->addSeparator();
    standard->addActions({command(QStringLiteral("undo")), command(QStringLiteral("redo"))});
    standard->addSeparator();
    for (const char* name : {"cut", "copy", "paste", "delete"})
        standard->addAction(command(QString::fromLatin1(name)));
    standard->addSeparator();
    standard->addAction(command(QStringLiteral("zoom-out")));
    m_zoom = new QComboBox(standard);
    m_zoom->setEditable(false);
    // Each entry carries its zoom factor as item data, which setZoom() searches to find the
    // matching entry.
    for (double step : kZoomSteps)
        m_zoom->addItem(zoomText(step), step);
    // The value 0 marks fitting to the page width, as no real zoom is 0. This entry must stay
    // last, because zoomToPageWidth() selects it by position.
    m_zoom->addItem(QStringLiteral("Page width"), 0.0);
    // The activated signal comes from a user's choice only, so the selection changes made by
    // setZoom() do not lead back here.
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        const double zoom = m_zoom->itemData(index).toDouble();
        zoom > 0 ? setZoom(zoom) : zoomToPageWidth();
    });
    standard->addWidget(m_zoom);
    standard->addAction(command(QStringLiteral("zoom-in")));
    standard->addSeparator();
    standard->addAction(command(QStringLiteral("show-grid")));

    QToolBar* format = addToolBar(QStringLiteral("Alignment"));
    format->setObjectName(QStringLiteral("alignment"));
    format->setIconSize(QSize(20, 20));
    for (size_t i = 0; i < std::size(kAlignments); ++i) {
        if (i == 3 || i == 6)
            format->addSeparator();
        format->addAction(command(QString::fromLatin1(kAlignments[i].first)));
    }
    format->addSeparator();
    format->addActions({command(QStringLiteral("front")), command(QStringLiteral("back"))});
    format->addSeparator();
    format->addActions({command(QStringLiteral("page-setup"))});
}

void DesignerWindow::createPalette() {
    m_palette = new QToolBar(QStringLiteral("Objects"), this);
    m_palette->setObjectName(QStringLiteral("palette"));
    m_palette->setIconSize(QSize(24, 24));
    m_palette->setOrientation(Qt::Vertical);
    addToolBar(Qt::LeftToolBarArea, m_palette);
    // Makes the tools exclusive: picking one unchecks the others, the select tool included.
    m_tools = new QActionGroup(this);
    // An empty tool name puts the canvas back to selecting. This action gets no data, which is how
    // updatePalette() recognises it as a tool to keep visible on every page.
    QAction* select = addCommand(
        QStringLiteral("tool-select"), QStringLiteral("Select"), QKeySequence(),
        [this] { m_canvas->setTool(QString()); }, QStringLiteral("select"));
    select->setCheckable(true);
    select->setChecked(true);
    m_tools->addAction(select);
    m_palette->addAction(select);

    auto* band = new QToolButton(m_palette);
    band->setIcon(designerIcon(QStringLiteral("band")));
    band->setToolTip(QStringLiteral("Insert band"));
    band->setPopupMode(QToolButton::InstantPopup);
    band->setObjectName(QStringLiteral("band-button"));
    auto* bands = new QMenu(band);
    for (BandType type : bandTypes())
        bands->addAction(command(QStringLiteral("insert-") + bandTypeName(type)));
    band->setMenu(bands);
    // A widget in a toolbar is shown and hidden through the action that addWidget() returns, not
    // through the widget. The action is stored under a name so that updatePalette() can reach it.
    m_commands.insert(QStringLiteral("band-palette"), m_palette->addWidget(band));
    m_palette->addSeparator();

    // Every kind the engine's registry knows, standard objects and add-ins alike.
    QMenu* insert = menuBar()->findChild<QMenu*>(QStringLiteral("insert-menu"));
    insert->addSeparator();
    // The class name serves as command suffix, canvas tool name and icon name. A class added to
    // the registry thus gets its palette button and menu entry without a change here.
    for (const ObjectClassInfo& info : objectClasses()) {
        QAction* tool = addCommand(
            QStringLiteral("tool-") + info.className, info.hint, QKeySequence(),
            [this, name = info.className] { m_canvas->setTool(name); }, info.className);
        tool->setCheckable(true);
        // The placement is kept as an int so that updatePalette() can tell dialog controls from
        // objects that belong on report pages.
        tool->setData(int(info.placement));
        m_tools->addAction(tool);
        m_palette->addAction(tool);
        insert->addAction(tool);
    }
    // Once the canvas has finished with a tool, the palette returns to Select. The setChecked()
    // call does not fire triggered, so the canvas is not told to change its tool a second time.
    connect(m_canvas, &DesignCanvas::toolFinished, this, [select] { select->setChecked(true); });
}

void DesignerWindow::createCentralArea() {
    auto* central = new QWidget(this);
    auto* layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(central);
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    // The tab bar's own actions become its context menu, with the same enabled state they have in
    // the Page menu.
    m_tabs->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_tabs->addActions({command(QStringLiteral("add-page")), command(QStringLiteral("add-dialog")),
                        command(QStringLiteral("rename-page")), command(QStringLiteral("delete-page")),
                        command(QStringLiteral("page-setup"))});
    // A change of tab, by the user or by setCurrentIndex(), shows the page at once. Code that
    // rebuilds the tabs has to block this signal.
    connect(m_tabs, &QTabBar::currentChanged, this, &DesignerWindow::showPage);
    connect(m_tabs, &QTabBar::tabBarDoubleClicked, this, [this] { renamePage(); });

    // Created without a parent; setWidget() below hands ownership to the scroll area.
    m_canvas = new DesignCanvas(m_document, m_settings);
    m_scroll = new QScrollArea(central);
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Gives the area around the canvas the canvas's own background colour, so no edge shows where
    // the canvas is smaller than the view.
    QPalette canvasColour = m_scroll->palette();
    canvasColour.setColor(QPalette::Window, DesignCanvas::kBackground);
    m_scroll->setPalette(canvasColour);
    m_scroll->setBackgroundRole(QPalette::Window);
    m_horizontalRuler = new Ruler(Qt::Horizontal, *m_canvas, m_settings, central);
    m_verticalRuler = new Ruler(Qt::Vertical, *m_canvas, m_settings, central);
    auto* corner = new QWidget(central);
    // Fills the square where the rulers meet. Its size keeps the horizontal ruler starting at the
    // left edge of the scroll area and the vertical one at its top.
    corner->setFixedSize(m_verticalRuler->sizeHint().width(), m_horizontalRuler->sizeHint().height());
    layout->addWidget(m_tabs, 0, 0, 1, 2);
    layout->addWidget(corner, 1, 0);
    layout->addWidget(m_horizontalRuler, 1, 1);
    layout->addWidget(m_verticalRuler, 2, 0);
    layout->addWidget(m_scroll, 2, 1);
    setCentralWidget(central);

    // The rulers follow the canvas wherever the scroll area puts it.
    m_canvas->installEventFilter(this);

    m_canvas->setContextActions({command(QStringLiteral("edit-object")), command(QStringLiteral("cut")),
                                 command(QStringLiteral("copy")), command(QStringLiteral("paste")),
                                 command(QStringLiteral("duplicate")), command(QStringLiteral("delete")),
                                 command(QStringLiteral("front")), command(QStringLiteral("back"))});
    connect(m_canvas, &DesignCanvas::selectionChanged, this, &DesignerWindow::selectionChanged);
    connect(m_canvas, &DesignCanvas::objectActivated, this, &DesignerWindow::activateObject);
    connect(m_canvas, &DesignCanvas::failed, this,
            [this](const QString& message) { m_dialogs.showError(message); });
    // Queued, so the label changes from the event loop and not in the middle of the canvas's mouse
    // handling.
    connect(m_canvas, &DesignCanvas::mousePositionChanged, m_position, &QLabel::setText,
            Qt::QueuedConnection);
}

void DesignerWindow::createInspector() {
    auto* dock = new QDockWidget(QStringLiteral("Object inspector"), this);
    dock->setObjectName(QStringLiteral("inspector"));
    // Without the closable feature the panel can be moved or floated, but its title bar offers no
    // close button.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_inspector = new ObjectInspector(m_document, m_settings, m_dialogs, m_editors, dock);
    dock->setWidget(m_inspector);
    dock->setMinimumWidth(290);
    addDockWidget(Qt::RightDockWidgetArea, dock);
    // Goes through select() and not straight to the canvas, because the chosen component may lie
    // on another page.
    connect(m_inspector, &ObjectInspector::componentChosen, this,
            [this](ReportComponent* component) { select({component}); });
}

void DesignerWindow::createDictionary() {
    auto* dock = new QDockWidget(QStringLiteral("Dictionary"), this);
    dock->setObjectName(QStringLiteral("dictionary"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_dictionary = new DictionaryPanel(m_document, m_dialogs, dock);
    dock->setWidget(m_dictionary);
    addDockWidget(Qt::RightDockWidgetArea, dock);
}

// Pages and selection

ReportPage* DesignerWindow::currentPage() const {
    // The canvas is the one place that knows the page being edited; the tab index only follows it.
    return m_canvas->page();
}

void DesignerWindow::select(const QList<ReportComponent*>& selection) {
    // What lies on another page shows that page first.
    ReportPage* page = pageOf(m_document.report(), selection.value(0));
    // The first component decides the page. Changing the tab runs showPage() before
    // setCurrentIndex() returns, so the canvas is on the right page when the selection is set. An
    // empty selection leaves the page as it is.
    if (page && page != currentPage()) {
        const auto& pages = m_document.report().pages();
        for (size_t i = 0; i < pages.size(); ++i)
            if (pages[i].get() == page)
                m_tabs->setCurrentIndex(int(i));
    }
    m_canvas->setSelection(selection);
}

void DesignerWindow::pagesChanged() {
    // Removing and adding tabs would emit currentChanged for passing indexes and switch the canvas
    // each time. The block also covers the final setCurrentIndex(), which is why showPage() is
    // called by hand at the end.
    const QSignalBlocker blocker(m_tabs);
    // May point to a page that the layout no longer holds. Below it is only checked with
    // isInLayout() and compared with other pointers, not dereferenced.
    ReportPage* current = currentPage();
    const auto& pages = m_document.report().pages();
    while (m_tabs->count() > 0)
        m_tabs->removeTab(0);
    // A layout opens on its first report page; its dialog pages are a tab away.
    int currentIndex = 0;
    // With pages dialog, report A, report B and no valid current page, A is chosen and the index
    // becomes 1. If there is no report page at all, nothing matches and the first tab is used.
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
    // Skipped when the canvas already shows this page, so a rename or an added page does not reset
    // the view. An empty layout has nothing to show.
    if (!pages.empty() && pages[size_t(currentIndex)].get() != currentPage())
        showPage(currentIndex);
}

// The index is -1 when the tab bar has no tabs. The canvas gets its page first, as the palette,
// the zoom and the selection update all read the page from it.
void DesignerWindow::showPage(int index) {
    const auto& pages = m_document.report().pages();
    if (index < 0 || size_t(index) >= pages.size())
        return;
    m_canvas->setPage(pages[size_t(index)].get());
    updatePalette();
    // Pages differ in width, so a fitted zoom has to be worked out again for each one.
    if (m_fitPageWidth)
        zoomToPageWidth();
    selectionChanged();
}

void DesignerWindow::updatePalette() {
    const bool dialog = currentPage() && currentPage()->kind() == ReportPage::Kind::Dialog;
    // A tool is visible when "belongs on a dialog page" equals "this is a dialog page". On a
    // report page a dialog control gives true == false and is hidden, while a band object gives
    // false == false and stays. Tools without data are skipped.
    for (QAction* tool : m_tools->actions())
        if (tool->data().isValid())
            tool->setVisible((tool->data().toInt() == int(ObjectPlacement::DialogPage)) == dialog);
    command(QStringLiteral("band-palette"))->setVisible(!dialog);
    // These sit in menus, where they are greyed out; the palette's band button is hidden as a
    // whole.
    for (BandType type : bandTypes())
        command(QStringLiteral("insert-") + bandTypeName(type))->setEnabled(!dialog);
    command(QStringLiteral("page-setup"))->setEnabled(!dialog);
}

// Reached from canvas selection, page switches and document changes alike, so it works out the
// state of the inspector, commands and status text afresh each time.
void DesignerWindow::selectionChanged() {
    const QList<ReportComponent*> selection = m_canvas->selection();
    m_inspector->setComponents(selection, currentPage());
    // The selection may also hold bands or the page; selectedObjects() is the list of report
    // objects. Clipboard and stacking commands need at least one object, alignment at least two.
    const bool objects = !m_canvas->selectedObjects().isEmpty();
    const bool several = m_canvas->selectedObjects().size() > 1;
    for (const char* name : {"cut", "copy", "duplicate", "front", "back", "edit-object"})
        command(QString::fromLatin1(name))->setEnabled(objects);
    // Wider than the commands above: a selected band can be deleted too, but not the page when it
    // alone is selected.
    command(QStringLiteral("delete"))
        ->setEnabled(selection != QList<ReportComponent*>{currentPage()} && !selection.isEmpty());
    for (const auto& [name, alignment] : kAlignments)
        command(QString::fromLatin1(name))->setEnabled(several);
    if (selection.size() == 1) {
        const ReportComponent& only = *selection.front();
        // Both strings go in through one arg() call, so a percent sign with a digit in a
        // component's name is not taken for the next placeholder.
        QString info = QStringLiteral("%1 (%2)").arg(only.name(), only.className());
        // Bands and pages show name and class only; objects add left, top, width and height in the
        // current unit with one decimal.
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
    // The tabs are rebuilt only if their number or a name differs from the layout, which spares
    // the rebuild on ordinary edits. This comparison is also how a rename reaches its tab.
    bool samePages = int(pages.size()) == m_tabs->count();
    for (size_t i = 0; samePages && i < pages.size(); ++i)
        samePages = m_tabs->tabText(int(i)) == pages[i]->name();
    // The second test catches an edit, or an undo, that took away the page on show.
    if (!samePages || !isInLayout(m_document.report(), currentPage()))
        pagesChanged();
    // Needed even with an unchanged selection, since the edit may have altered the values and the
    // position on display.
    selectionChanged();
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

bool DesignerWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_canvas && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        // A scroll area scrolls by moving its widget, so the canvas origin seen from the viewport
        // is the offset the rulers need. Scrolled 120 pixels to the right it is -120; centred in a
        // wider view it is positive. The event is then passed on and not swallowed.
        const QPoint origin = m_canvas->mapTo(m_scroll->viewport(), QPoint(0, 0));
        m_horizontalRuler->setOffset(origin.x());
        m_verticalRuler->setOffset(origin.y());
    }
    return QMainWindow::eventFilter(watched, event);
}

void DesignerWindow::updateCaption() {
    // Qt replaces [*] with the modified mark when setWindowModified(true) is in force and drops it
    // otherwise.
    setWindowTitle(QStringLiteral("%1[*] - Designer").arg(m_document.displayName()));
    setWindowModified(m_document.isModified());
}

// Shows an engine Exception as a message and carries on; other exception types pass through.
// Variables that the lambda sets by reference keep their starting values after a failure, which
// addPage() and activateObject() rely on.
void DesignerWindow::run(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const Exception& error) {
        m_dialogs.showError(error.message());
    }
}

// Zoom

void DesignerWindow::setZoom(double zoom) {
    // Any explicit zoom ends page-width mode. zoomToPageWidth() goes through here as well and has
    // to turn the mode on again afterwards.
    m_fitPageWidth = false;
    m_canvas->setZoom(zoom);
    const QSignalBlocker blocker(m_zoom);
    // Reads the zoom back from the canvas, so the box reflects what is in effect. The search
    // compares exact values: 1.5 is found, a fitted 0.87 gives -1.
    const int index = m_zoom->findData(m_canvas->zoom());
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    else
        m_zoom->setCurrentText(zoomText(m_canvas->zoom()));
    m_horizontalRuler->update();
    m_verticalRuler->update();
}

void DesignerWindow::zoomToPageWidth() {
    if (!currentPage())
        return;
    // Laying the page out at zoom 1 gives its paper width in points, the unit the division by 72
    // below expects.
    const double paperWidth = CanvasLayout(*currentPage(), 1).paper().width();
    // Room for the vertical scroll bar a long page brings.
    const double available =
        m_scroll->width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 2 * CanvasLayout::kMargin - 4;
    // Points become pixels through the screen's resolution: paper 600 points wide takes 800 pixels
    // at 96 dpi, so 1000 available pixels give a zoom of 1.25.
    const double zoom = available / (paperWidth * m_canvas->logicalDpiX() / 72.0);
    // A dialog page shows at its real size when it fits.
    setZoom(std::clamp(currentPage()->kind() == ReportPage::Kind::Dialog ? std::min(zoom, 1.0) : zoom, 0.25,
                       4.0));
    // Has to follow setZoom(), which clears the flag. With it set, page switches and showing the
    // window fit the width again.
    m_fitPageWidth = true;
    const QSignalBlocker blocker(m_zoom);
    // The last entry is "Page width". It replaces whatever step setZoom() may have selected when
    // the fitted zoom happened to equal one.
    m_zoom->setCurrentIndex(m_zoom->count() - 1);
}

void DesignerWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The scroll area has its real width only once the window is shown, so a fit made during
    // construction is done again here.
    if (m_fitPageWidth)
        zoomToPageWidth();
}

// Editing

void DesignerWindow::insertBand(BandType type) {
    ReportPage* page = currentPage();
    if (!page || page->kind() != ReportPage::Kind::Report)
        return;
    // Null when nothing or something other than a band comes first in the selection; the document
    // then gets no band to go by.
    const auto* selectedBand = dynamic_cast<Band*>(m_canvas->selection().value(0));
    // The new band becomes the selection. If the insertion throws, setSelection() is not reached
    // and the old selection stays.
    run([&] { m_canvas->setSelection({m_document.insertBand(*page, type, selectedBand)}); });
}

// The argument is an index into kAlignments. Objects, rectangles and results share one order, so
// result[i] belongs to objects[i].
void DesignerWindow::align(int alignment) {
    const QList<ReportObject*> objects = m_canvas->selectedObjects();
    QList<QRectF> rects;
    for (ReportObject* object : objects)
        rects << object->rect();
    const QList<QRectF> result = aligned(rects, kAlignments[alignment].second);
    QList<Placement> placements;
    // Each object keeps its present holder, so aligning never moves it to another band. All
    // placements go to the document in one call and not object by object.
    for (qsizetype i = 0; i < objects.size(); ++i)
        placements << Placement{objects[i], *holderOf(m_document.report(), objects[i]), result[i]};
    QString text = QString::fromLatin1(kAlignmentTexts[alignment]);
    run([&] { m_document.place(placements, text.remove(u'&')); });
}

void DesignerWindow::activateObject(ReportObject* object) {
    // The property the object is mostly about: its text, its expression, its picture, a data
    // object's connection or persistent fields.
    for (const char* name : {"Text", "Expression", "Caption", "Picture", "DatabaseName", "Fields"}) {
        const QString property = QString::fromLatin1(name);
        const ReportComponent::PropertyDef* def = object->propertyDef(property);
        if (!def || def->readOnly)
            continue;
        // The property takes the bytes of the whole file. A cancelled dialog gives an empty name,
        // and then, as with a file that cannot be opened, the picture stays as it was.
        if (def->type.kind == PropertyKind::Picture) {
            const QString file = m_dialogs.pictureFileName();
            QFile picture(file);
            if (!file.isEmpty() && picture.open(QIODevice::ReadOnly))
                run([&] { m_document.setProperties({{object, property, picture.readAll()}}); });
            return;
        }
        // The property's own editor is tried first; if it reports nothing edited, the general text
        // dialog below takes over.
        bool edited = false;
        run([&] {
            edited =
                m_editors.open(def->type.editor, {m_document.report(), *object, property, this}, m_document);
        });
        if (edited)
            return;
        const auto kind = def->type.kind == PropertyKind::ExpressionText
                              ? DesignerDialogs::TextKind::ExpressionText
                          : def->type.kind == PropertyKind::Expression ? DesignerDialogs::TextKind::Expression
                                                                       : DesignerDialogs::TextKind::Plain;
        // An empty result means the dialog was cancelled, so no edit is made; an emptied text is
        // still a value and is stored.
        if (const auto text =
                m_dialogs.editText(QStringLiteral("%1.%2").arg(object->name(), property),
                                   object->property(property).toString(), kind, m_document.report()))
            run([&] { m_document.setProperties({{object, property, *text}}); });
        return;
    }
}

// On a dialog page objects lie directly on the page. On a report page they go beside the first
// selected object, onto a selected band, or else onto the first band. A report page without bands
// yields a null band, which paste() refuses.
ObjectHolder DesignerWindow::pasteTarget() const {
    ReportPage* page = currentPage();
    const QList<ReportComponent*> selection = m_canvas->selection();
    if (page->kind() == ReportPage::Kind::Dialog)
        return {page, nullptr};
    if (auto* object = dynamic_cast<ReportObject*>(selection.value(0)))
        return *holderOf(m_document.report(), object);
    if (auto* band = dynamic_cast<Band*>(selection.value(0)))
        return {page, band};
    return {page, page->bands().empty() ? nullptr : page->bands().front().get()};
}

void DesignerWindow::copy() {
    QList<const ReportObject*> objects;
    for (ReportObject* object : m_canvas->selectedObjects())
        objects << object;
    // Leaves the clipboard untouched if only a band or the page is selected.
    if (objects.isEmpty())
        return;
    const QByteArray form = clipboardForm(objects);
    auto* data = new QMimeData;
    // The same form is offered twice: under the designer's own type, which paste() prefers, and as
    // plain text that can pass through a text editor and still be pasted. The clipboard takes
    // ownership of the data.
    data->setData(QString::fromLatin1(kClipboardMimeType), form);
    data->setText(QString::fromUtf8(form));
    QApplication::clipboard()->setMimeData(data);
}

void DesignerWindow::cut() {
    // Must come before the removal, as it reads the objects from the selection.
    copy();
    run([this] { m_document.remove(QList<ReportComponent*>(m_canvas->selection())); });
}

void DesignerWindow::paste() {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kClipboardMimeType);
    // Prefers the designer's own format, then plain text, then empty bytes.
    const QByteArray form = data && data->hasFormat(type) ? data->data(type)
                            : data                        ? data->text().toUtf8()
                                                          : QByteArray();
    const ObjectHolder target = pasteTarget();
    if (!target.band && target.page->kind() == ReportPage::Kind::Report)
        return m_dialogs.showError(QStringLiteral("Objects lie on bands: insert a band first"));
    // Has its own handler instead of run(), so that the engine's message can follow a sentence
    // about the clipboard. The selection changes only after both the reading and the insertion
    // have succeeded.
    try {
        auto objects = objectsFromClipboard(form);
        const QList<ReportObject*> pasted = m_document.insertObjects(target, std::move(objects), {});
        m_canvas->setSelection(QList<ReportComponent*>(pasted.cbegin(), pasted.cend()));
    } catch (const Exception& error) {
        m_dialogs.showError(QStringLiteral("The clipboard holds no objects that can be pasted here.\n%1")
                                .arg(error.message()));
    }
}

void DesignerWindow::duplicate() {
    const QList<ReportObject*> objects = m_canvas->selectedObjects();
    if (objects.isEmpty())
        return;
    QList<const ReportObject*> sources(objects.cbegin(), objects.cend());
    // All copies go to the holder of the first selected object, even if the originals lie on
    // different bands.
    const ObjectHolder target = *holderOf(m_document.report(), objects.front());
    const double step = m_settings.keyStep();
    // The clipboard form serves as the way to clone objects; the system clipboard itself is not
    // touched. The shift of one key step in both directions keeps a copy from lying exactly on its
    // original.
    run([&] {
        const QList<ReportObject*> copies = m_document.insertObjects(
            target, objectsFromClipboard(clipboardForm(sources)), QPointF(step, step));
        m_canvas->setSelection(QList<ReportComponent*>(copies.cbegin(), copies.cend()));
    });
}

// Pages

void DesignerWindow::addPage(ReportPage::Kind kind) {
    ReportPage* page = nullptr;
    run([&] { page = m_document.addPage(kind); });
    // Still null if the document threw; run() has shown the message by then.
    if (!page)
        return;
    // Makes sure the new page has its tab before the last tab is selected, which in turn shows the
    // page.
    pagesChanged();
    m_tabs->setCurrentIndex(m_tabs->count() - 1);
}

void DesignerWindow::deletePage() {
    // The tabs and the page on show are put right by documentChanged(), not here.
    run([this] { m_document.remove({currentPage()}); });
}

void DesignerWindow::renamePage() {
    ReportPage* page = currentPage();
    // A cancelled dialog gives no name and leaves the page alone. The tab text follows through
    // documentChanged().
    if (const auto name = m_dialogs.askName(QStringLiteral("Rename page"), page->name()))
        run([&] { m_document.rename(*page, *name); });
}

void DesignerWindow::pageSetup() {
    ReportPage* page = currentPage();
    if (!page || page->kind() != ReportPage::Kind::Report)
        return;
    // The dialog works on values taken from the page; the answer is turned into property changes
    // and applied in one call, under one name.
    if (const auto setup = m_dialogs.pageSetup(pageSetupOf(*page)))
        run([&] { m_document.setProperties(pageSetupChanges(*page, *setup), QStringLiteral("Page setup")); });
}

void DesignerWindow::chooseGridSize() {
    if (const auto size = m_dialogs.askGridSize(m_settings.gridMillimetres)) {
        // A window setting and not part of the layout, so the canvas needs a repaint but the
        // document gets no edit.
        m_settings.gridMillimetres = *size;
        m_canvas->update();
    }
}

// Files

bool DesignerWindow::maybeSave() {
    // True tells the caller that the current layout may be replaced or closed.
    if (!m_document.isModified())
        return true;
    switch (m_dialogs.askSaveChanges(m_document.displayName())) {
    case DesignerDialogs::SaveAnswer::Save:
        // Passes on the outcome of saving: a failed write or a cancelled file dialog counts as
        // Cancel, so the changes are not dropped.
        return save();
    case DesignerDialogs::SaveAnswer::Discard:
        return true;
    case DesignerDialogs::SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool DesignerWindow::newLayout() {
    if (!maybeSave())
        return false;
    m_document.newLayout();
    return true;
}

bool DesignerWindow::openLayout(const QString& path) {
    // Asks about unsaved changes before a file is chosen; answering Cancel opens no file dialog.
    if (!maybeSave())
        return false;
    const QString folder = QFileInfo(m_document.fileName()).absolutePath();
    // A path given by the caller, as from the recent menu, skips the dialog. The folder is passed
    // only for a layout that has a file, because an empty file name would resolve to the working
    // directory.
    const QString file =
        path.isEmpty() ? m_dialogs.openFileName(m_document.fileName().isEmpty() ? QString() : folder) : path;
    if (file.isEmpty())
        return false;
    try {
        // A false result without an exception ends the opening with no message from here.
        if (!m_document.open(file, &m_dialogs))
            return false;
    } catch (const Exception& error) {
        m_dialogs.showError(error.message());
        // Only a file that no longer exists leaves the recent list; one that is present but failed
        // to load stays there.
        if (!QFileInfo::exists(file))
            m_recent.remove(file);
        return false;
    }
    m_recent.add(file);
    return true;
}

bool DesignerWindow::save() {
    // A layout without a file name has nowhere to go yet, so saving asks for one.
    if (m_document.fileName().isEmpty())
        return saveAs();
    return saveTo(m_document.fileName());
}

bool DesignerWindow::saveAs() {
    const QString suggestion =
        m_document.fileName().isEmpty() ? QStringLiteral("Untitled.kvf") : m_document.fileName();
    const QString file = m_dialogs.saveFileName(suggestion);
    // An empty name means the dialog was cancelled and counts as not saved, which maybeSave()
    // takes as a stop.
    return !file.isEmpty() && saveTo(file);
}

bool DesignerWindow::saveTo(const QString& path) {
    try {
        m_document.saveAs(path);
    } catch (const Exception& error) {
        m_dialogs.showError(error.message());
        return false;
    }
    m_recent.add(path);
    // Saving an unmodified layout under a new name changes the title but not the modified state,
    // so the caption cannot wait for modifiedChanged.
    updateCaption();
    return true;
}

void DesignerWindow::fillRecentMenu() {
    m_recentMenu->clear();
    // The path is captured by value, since openLayout() itself changes the recent list. The entry
    // shows the bare file name and keeps the full path for the tooltip.
    for (const QString& file : m_recent.files())
        m_recentMenu->addAction(QFileInfo(file).fileName(), this, [this, file] { openLayout(file); })
            ->setToolTip(file);
    // Menus do not show the tooltips of their actions unless this is switched on.
    m_recentMenu->setToolTipsVisible(true);
    if (m_recentMenu->isEmpty())
        m_recentMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

void DesignerWindow::preview() {
    // A preview works on a copy: preparing never changes the layout being edited.
    std::unique_ptr<Report> copy;
    // An exception while copying or preparing ends the preview with its message. Errors that the
    // report merely collected are shown first, and the preview opens all the same.
    try {
        copy = m_document.copy();
        copy->PrepareReport();
    } catch (const Exception& error) {
        m_dialogs.showReportErrors({error.message()});
        return;
    }
    if (!copy->errors().isEmpty())
        m_dialogs.showReportErrors(copy->errors());
    m_dialogs.showPreview(*copy);
}

void DesignerWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open after Cancel or a failed save.
    if (!maybeSave()) {
        event->ignore();
        return;
    }
    event->accept();
    // Sent only once the close is accepted; DesignReport() waits for this signal to leave its
    // loop.
    Q_EMIT closed();
}

void DesignReport(Report& report, const DesignerServices& services, QWidget* parent) {
    // Declared before the window, so it is in force during the whole session and is released only
    // after the window is destroyed.
    CurrentReportScope current(report);
    DesignerWindow window(report, services, parent);
    window.setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(&window, &DesignerWindow::closed, &loop, &QEventLoop::quit);
    window.show();
    // Makes the call modal for the caller: it returns after the window has been closed, and the
    // window is then destroyed with the function's locals.
    loop.exec();
}

} // namespace ordexa::designer
