/*
 * Builds the designer window's commands as named actions and places them in the menus, toolbars,
 * palette and context menu. Each action is kept in m_commands under a string name, and the
 * builders below fetch it by that name, so a menu entry and a toolbar button are the same object
 * and share their text, icon and check mark. The order matters: createCommands comes first because
 * the others look its actions up, and createMenus comes before createPalette, which adds the
 * object tools to the Insert menu. Triggering an action calls back into the window, the canvas or
 * the document, while view settings go to the preferences as well.
 */
#include "design/designer/designerwindow.h"

#include "design/designer/designcanvas.h"
#include "design/designer/designercommandtables.h"
#include "design/designer/designericons.h"
#include "design/designer/objectinspector.h"
#include "design/designer/ruler.h"
#include "design/designercore/bandplacement.h"
#include "design/designercore/designerpreferences.h"
#include "design/designercore/recentfiles.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace ordexa::designer {

using namespace engine;

// An unknown name gives nullptr, not an error, so a misspelt name shows up only where the action
// is used. contextActions also uses nullptr for a separator, where a wrong name would pass as one.
QAction* DesignerWindow::command(const QString& name) const {
    return m_commands.value(name);
}

// Registers one action under `name`, which becomes both its object name and its key in m_commands;
// a second call with the same name would replace the entry but leave the first action alive as a
// child of the window. The action is returned so that the caller can add what the parameters don't
// cover, such as several shortcuts or a check mark.
QAction* DesignerWindow::addCommand(const QString& name, const QString& text, const QKeySequence& shortcut,
                                    const std::function<void()>& run, const QString& icon) {
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!icon.isEmpty())
        action->setIcon(designerIcon(icon));
    // The tool tip is the menu text without its mnemonic mark, plus the shortcut if there is one:
    // "&Save" with Ctrl+S gives "Save (Ctrl+S)", and "No sample job" stays as it is.
    QString tip = text;
    tip.remove(u'&');
    action->setToolTip(shortcut.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, shortcut.toString()));
    // triggered fires on a user's choice or a call of trigger(), not on setChecked(), so setting a
    // check mark from code never runs the command.
    connect(action, &QAction::triggered, this, run);
    m_commands.insert(name, action);
    return action;
}

// Creates the commands that don't depend on the registry of object classes; the tools for those
// come in createPalette. The lambdas reach m_canvas and m_inspector when they run, but m_settings
// is read here for the first check marks, so it must be loaded before this is called.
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
    addCommand(QStringLiteral("save-as"), QStringLiteral("Save &as…"),
               QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { saveAs(); });
    // setShortcuts replaces the single shortcut given to addCommand, so F5 has to be repeated in
    // the list. The tool tip was made earlier and keeps naming F5 alone.
    addCommand(
        QStringLiteral("preview"), QStringLiteral("&Preview"), QKeySequence(Qt::Key_F5),
        [this] { preview(); }, QStringLiteral("preview"))
        ->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_P)});
    addCommand(QStringLiteral("sample-job"), QStringLiteral("Sample &job…"), QKeySequence(),
               [this] { chooseSampleJob(); });
    addCommand(QStringLiteral("no-sample-job"), QStringLiteral("No sample job"), QKeySequence(),
               [this] { clearSampleJob(); });
    addCommand(QStringLiteral("check-layout"), QStringLiteral("C&heck layout"), QKeySequence(Qt::Key_F7),
               [this] { showLayoutCheck(); });
    addCommand(QStringLiteral("close"), QStringLiteral("&Close"), QKeySequence(Qt::CTRL | Qt::Key_W),
               [this] { close(); });

    // Undo and redo come from the document's undo stack instead of addCommand, because such
    // actions enable themselves and change their text as the stack changes. They are put into
    // m_commands by hand so that command() finds them like the others; unlike the others, they get
    // no object name here.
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
            // The selection is copied before anything is removed, so the list handed to the
            // document can't change underway. When it is exactly the current page, nothing
            // happens: a page goes by "delete-page", not by the delete command.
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
    // With several objects selected, the first one is opened; without any, the command does
    // nothing.
    addCommand(QStringLiteral("edit-object"), QStringLiteral("&Edit…"), QKeySequence(), [this] {
        if (!m_canvas->selectedObjects().isEmpty())
            activateObject(m_canvas->selectedObjects().front());
    });

    // Both directions share one lambda, which differs by the captured orientation. `text` is
    // captured as a bare pointer, which holds because it points to a string literal that outlives
    // the loop.
    for (const auto& [orientation, name, text] :
         {std::tuple(Qt::Horizontal, "distribute-horizontally", "Distribute &horizontally"),
          std::tuple(Qt::Vertical, "distribute-vertically", "Distribute &vertically")})
        addCommand(
            QString::fromLatin1(name), QString::fromLatin1(text), QKeySequence(),
            [this, orientation, text] {
                // The menu text goes along with its "&"; arrange strips it before naming the
                // change.
                arrange([orientation](const QList<QRectF>& rects) { return distributed(rects, orientation); },
                        QString::fromLatin1(text));
            },
            QString::fromLatin1(name));
    addCommand(QStringLiteral("insert-child"), QStringLiteral("Insert &child band"), QKeySequence(),
               [this] { insertBand(BandType::Child); });
    addCommand(QStringLiteral("properties"), QStringLiteral("P&roperties"), QKeySequence(Qt::Key_F11),
               [this] {
                   // The widget around the inspector is shown and raised first, so that the
                   // inspector is visible when it gets the focus even if that widget was hidden or
                   // covered.
                   m_inspector->parentWidget()->show();
                   m_inspector->parentWidget()->raise();
                   m_inspector->setFocus();
               });

    // One command for each row of the table, with the command name serving as icon name too. The
    // row index is what align() receives, so the action and the arrangement come from the same
    // row.
    for (size_t i = 0; i < std::size(kAlignmentCommands); ++i) {
        const QString name = QString::fromLatin1(kAlignmentCommands[i].name);
        addCommand(
            name, QString::fromLatin1(kAlignmentCommands[i].text), QKeySequence(),
            [this, i] { align(int(i)); }, name);
    }

    // The name is built as "insert-" plus the band type's name. createMenus and createPalette
    // build the same string to find the action, so the three places must change together.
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

    // Goes to the first step clearly above the present zoom, which may lie between steps after a
    // fit: from 1 to 1.5, and from 0.6 to 0.75. The margin of 0.001 keeps a zoom that differs from
    // a step by rounding alone from being "raised" to that same step. At 4 no step is left and
    // nothing changes.
    addCommand(
        QStringLiteral("zoom-in"), QStringLiteral("Zoom &in"), QKeySequence::ZoomIn,
        [this] {
            for (double step : kZoomSteps)
                if (step > m_canvas->zoom() + 0.001)
                    return setZoom(step);
        },
        QStringLiteral("zoom-in"))
        ->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // The mirror of zooming in: the steps are walked from the largest down and the first one
    // clearly below the zoom wins, so 1 goes to 0.75 and 0.6 to 0.5. At 0.25 nothing happens.
    addCommand(
        QStringLiteral("zoom-out"), QStringLiteral("Zoom &out"), QKeySequence::ZoomOut,
        [this] {
            for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
                if (*it < m_canvas->zoom() - 0.001)
                    return setZoom(*it);
        },
        QStringLiteral("zoom-out"));
    addCommand(QStringLiteral("zoom-width"), QStringLiteral("Page &width"), QKeySequence(),
               [this] { zoomToFit(Fit::PageWidth); });
    addCommand(QStringLiteral("zoom-page"), QStringLiteral("W&hole page"), QKeySequence(),
               [this] { zoomToFit(Fit::WholePage); });
    QAction* grid = addCommand(
        QStringLiteral("show-grid"), QStringLiteral("Show &grid"), QKeySequence(),
        [this] {
            // Qt flips the check mark before it emits triggered, so isChecked() is already the new
            // state. The action is looked up by name because `grid` has no value yet when the
            // lambda is made.
            m_settings.showGrid = m_commands[QStringLiteral("show-grid")]->isChecked();
            m_preferences.setDesignSettings(m_settings);
            m_canvas->update();
        },
        QStringLiteral("grid"));
    grid->setCheckable(true);
    // Sets the check mark without emitting triggered, so opening the window doesn't write the
    // preferences.
    grid->setChecked(m_settings.showGrid);
    QAction* snap =
        addCommand(QStringLiteral("snap"), QStringLiteral("&Snap to grid"), QKeySequence(), [this] {
            // Works like the grid command, but no repaint is asked for.
            m_settings.snapToGrid = m_commands[QStringLiteral("snap")]->isChecked();
            m_preferences.setDesignSettings(m_settings);
        });
    snap->setCheckable(true);
    snap->setChecked(m_settings.snapToGrid);
    addCommand(QStringLiteral("grid-size"), QStringLiteral("Grid si&ze…"), QKeySequence(),
               [this] { chooseGridSize(); });
}

// Puts the existing commands into the menu bar. The unit choices are the exception: they are
// created here and registered in m_commands themselves. Must run after createCommands.
void DesignerWindow::createMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addActions({command(QStringLiteral("new")), command(QStringLiteral("open"))});
    m_recentMenu = file->addMenu(QStringLiteral("Open &recent"));
    // The recent files are read each time the submenu is about to open, so the list needs no
    // upkeep when files are opened or saved elsewhere in the window.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &DesignerWindow::fillRecentMenu);
    file->addActions({command(QStringLiteral("save")), command(QStringLiteral("save-as"))});
    file->addSeparator();
    file->addActions({command(QStringLiteral("preview")), command(QStringLiteral("sample-job")),
                      command(QStringLiteral("no-sample-job")), command(QStringLiteral("check-layout"))});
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
    // createPalette finds this menu by the object name to append the object tools, so the name
    // must match there.
    insert->setObjectName(QStringLiteral("insert-menu"));

    QMenu* format = menuBar()->addMenu(QStringLiteral("F&ormat"));
    // The separators follow the order of the table: rows 0 to 2 align horizontally, 3 to 5
    // vertically, and 6 to 8 equalise sizes. Inserting or moving a row means changing 3 and 6 here
    // and in createToolBars.
    for (size_t i = 0; i < std::size(kAlignmentCommands); ++i) {
        if (i == 3 || i == 6)
            format->addSeparator();
        format->addAction(command(QString::fromLatin1(kAlignmentCommands[i].name)));
    }
    format->addSeparator();
    format->addActions({command(QStringLiteral("distribute-horizontally")),
                        command(QStringLiteral("distribute-vertically"))});

    QMenu* pages = menuBar()->addMenu(QStringLiteral("&Page"));
    for (const char* name : {"add-page", "add-dialog", "rename-page", "delete-page"})
        pages->addAction(command(QString::fromLatin1(name)));
    pages->addSeparator();
    pages->addAction(command(QStringLiteral("page-setup")));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addActions({command(QStringLiteral("zoom-in")), command(QStringLiteral("zoom-out")),
                      command(QStringLiteral("zoom-width")), command(QStringLiteral("zoom-page"))});
    view->addSeparator();
    view->addActions({command(QStringLiteral("show-grid")), command(QStringLiteral("snap")),
                      command(QStringLiteral("grid-size"))});
    QMenu* units = view->addMenu(QStringLiteral("&Units"));
    // An action group is exclusive by default, so checking one unit clears the former one.
    auto* unitGroup = new QActionGroup(this);
    for (LengthUnit unit :
         {LengthUnit::Millimetre, LengthUnit::Centimetre, LengthUnit::Inch, LengthUnit::Point}) {
        QAction* action = units->addAction(unitSuffix(unit));
        action->setCheckable(true);
        action->setChecked(unit == m_settings.unit);
        unitGroup->addAction(action);
        // These actions bypass addCommand, so they are entered here as "unit-" plus the unit's
        // suffix.
        m_commands.insert(QStringLiteral("unit-") + unitSuffix(unit), action);
        // triggered comes from the unit picked and not from the one losing its check mark, so the
        // handler runs once for each choice. The setting is changed before the inspector and the
        // two rulers are refreshed.
        connect(action, &QAction::triggered, this, [this, unit] {
            m_settings.unit = unit;
            m_preferences.setDesignSettings(m_settings);
            m_inspector->refresh();
            m_horizontalRuler->update();
            m_verticalRuler->update();
        });
    }
}

// Builds the two horizontal toolbars from commands made earlier, and the zoom box, which is a
// widget and not a command.
void DesignerWindow::createToolBars() {
    QToolBar* standard = addToolBar(QStringLiteral("Standard"));
    // QMainWindow recognises toolbars by object name when it saves and restores their places, so
    // the names must be unique and stay the same.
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
    // Each entry carries its factor as item data, so the shown text is never parsed back.
    for (double step : kZoomSteps)
        m_zoom->addItem(zoomText(step), step);
    // The two fits share the item data with the factors, stored as the negated enum value. The
    // sign is what tells them apart, so a zoom step must be above zero.
    m_zoom->addItem(QStringLiteral("Page width"), -double(Fit::PageWidth));
    m_zoom->addItem(QStringLiteral("Whole page"), -double(Fit::WholePage));
    // activated is emitted when the user picks an entry, not when code sets the index, so showing
    // the present zoom in the box doesn't start another zoom.
    connect(m_zoom, &QComboBox::activated, this, [this](int index) {
        const double zoom = m_zoom->itemData(index).toDouble();
        // "75 %" holds 0.75 and goes to setZoom; a fit holds minus its enum value, which is
        // negated and cast back to Fit.
        zoom > 0 ? setZoom(zoom) : zoomToFit(Fit(-int(zoom)));
    });
    standard->addWidget(m_zoom);
    standard->addAction(command(QStringLiteral("zoom-in")));
    standard->addSeparator();
    standard->addAction(command(QStringLiteral("show-grid")));

    QToolBar* format = addToolBar(QStringLiteral("Alignment"));
    format->setObjectName(QStringLiteral("alignment"));
    format->setIconSize(QSize(20, 20));
    for (size_t i = 0; i < std::size(kAlignmentCommands); ++i) {
        // The same groups of three as in the Format menu.
        if (i == 3 || i == 6)
            format->addSeparator();
        format->addAction(command(QString::fromLatin1(kAlignmentCommands[i].name)));
    }
    format->addActions({command(QStringLiteral("distribute-horizontally")),
                        command(QStringLiteral("distribute-vertically"))});
    format->addSeparator();
    format->addActions({command(QStringLiteral("front")), command(QStringLiteral("back"))});
    format->addSeparator();
    format->addActions({command(QStringLiteral("page-setup"))});
}

// Builds the vertical palette with the selection tool, the band button and one tool for each
// object class, and appends those tools to the Insert menu. m_canvas must exist by now, because
// its signal is connected at the end.
void DesignerWindow::createPalette() {
    m_palette = new QToolBar(QStringLiteral("Objects"), this);
    m_palette->setObjectName(QStringLiteral("palette"));
    m_palette->setIconSize(QSize(24, 24));
    m_palette->setOrientation(Qt::Vertical);
    addToolBar(Qt::LeftToolBarArea, m_palette);
    m_tools = new QActionGroup(this);
    // An empty tool name stands for plain selecting. This action starts checked, and the exclusive
    // group keeps one tool checked at a time.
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
    // InstantPopup opens the menu at a plain click, since the button has no action of its own.
    band->setPopupMode(QToolButton::InstantPopup);
    band->setObjectName(QStringLiteral("band-button"));
    auto* bands = new QMenu(band);
    for (BandType type : bandTypes())
        bands->addAction(command(QStringLiteral("insert-") + bandTypeName(type)));
    band->setMenu(bands);
    // addWidget returns the action that stands for the button in the toolbar. A widget in a
    // toolbar is shown or hidden through that action, so it is the action that is kept.
    m_commands.insert(QStringLiteral("band-palette"), m_palette->addWidget(band));
    m_palette->addSeparator();

    // Every kind the engine's registry knows, standard objects and add-ins alike.
    QMenu* insert = menuBar()->findChild<QMenu*>(QStringLiteral("insert-menu"));
    // `insert` is null unless createMenus has already run.
    insert->addSeparator();
    for (const ObjectClassInfo& info : objectClasses()) {
        // The class name gives the command name, the icon name and the tool handed to the canvas.
        // The lambda keeps its own copy of it because `info` ends with the loop.
        QAction* tool = addCommand(
            QStringLiteral("tool-") + info.className, info.hint, QKeySequence(),
            [this, name = info.className] { m_canvas->setTool(name); }, info.className);
        tool->setCheckable(true);
        // The placement is kept as an int in the action's data, so code that has just the action
        // can read where the tool's objects may go.
        tool->setData(int(info.placement));
        m_tools->addAction(tool);
        m_palette->addAction(tool);
        insert->addAction(tool);
    }
    // When the canvas has finished with a tool, the palette returns to "Select". setChecked
    // doesn't emit triggered, so setTool isn't called again from here; the group clears the tool's
    // check mark.
    connect(m_canvas, &DesignCanvas::toolFinished, this, [select] { select->setChecked(true); });
}

// Chooses the context menu by what is selected: objects come first, then a band, and otherwise the
// page. The nullptr entries are separators.
QList<QAction*> DesignerWindow::contextActions() const {
    const auto names = [this](std::initializer_list<const char*> list) {
        QList<QAction*> actions;
        for (const char* name : list)
            actions << (name ? command(QString::fromLatin1(name)) : nullptr);
        return actions;
    };
    if (!m_canvas->selectedObjects().isEmpty())
        return names({"edit-object", nullptr, "cut", "copy", "paste", "duplicate", "delete", nullptr, "front",
                      "back", nullptr, "properties"});
    // value(0) gives nullptr for an empty selection, and the cast then fails too, so an empty
    // selection ends at the page's menu.
    if (dynamic_cast<Band*>(m_canvas->selection().value(0)))
        return names({"insert-child", nullptr, "paste", "delete", nullptr, "properties"});
    return names({"paste", nullptr, "page-setup", "rename-page", nullptr, "properties"});
}

void DesignerWindow::fillRecentMenu() {
    // Clearing also deletes the actions the menu owns, so entries from earlier openings don't pile
    // up.
    m_recentMenu->clear();
    // The entry shows the file name alone and the tool tip the full path, which tells apart files
    // of the same name. The path is copied into the lambda because the list it comes from may
    // change.
    for (const QString& file : m_recent.files())
        m_recentMenu->addAction(QFileInfo(file).fileName(), this, [this, file] { openLayout(file); })
            ->setToolTip(file);
    // Menus don't show the tool tips of their actions unless this is set.
    m_recentMenu->setToolTipsVisible(true);
    // A disabled line stands in for an empty list, so the submenu still opens to something.
    if (m_recentMenu->isEmpty())
        m_recentMenu->addAction(QStringLiteral("(none)"))->setEnabled(false);
}

} // namespace ordexa::designer
