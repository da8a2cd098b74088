#pragma once

#include "design/designercore/designsettings.h"
#include "design/designercore/layoutdocument.h"

#include <QHash>
#include <QMainWindow>

class QActionGroup;
class QComboBox;
class QDockWidget;
class QLabel;
class QMenu;
class QScrollArea;
class QTabBar;
class QToolBar;

namespace ordexa::designer {

class DesignCanvas;
class DesignerDialogs;
class DesignerPreferences;
class DictionaryPanel;
class LayoutCheckPanel;
class StructureTree;
class ObjectInspector;
class PropertyEditors;
class RecentFiles;
class RecoveryCopies;
class Ruler;

// What the designer is given besides the report: its questions, the specialised property
// editors, and the list of recent files.
struct DesignerServices {
    DesignerDialogs& dialogs;
    const PropertyEditors& editors;
    RecentFiles& recentFiles;
    // Where unsaved work is kept against a crash; none: nowhere.
    RecoveryCopies* recovery = nullptr;
    // The unit, the grid and the layouts' sample jobs between runs; none: for this run only.
    DesignerPreferences* preferences = nullptr;
};

// The layout designer: the pages as tabs, each drawn with its bands and objects on a canvas
// between rulers; the palette of object kinds the engine knows; the object inspector, the
// structure tree, the dictionary with the data a layout offers and the layout check beside it;
// menus and toolbars for files, editing, alignment, pages and the view. Closing it with unsaved
// changes asks to save them; unsaved work is copied against a crash.
//
// Its code lies in four files: designerwindow.cpp (the window, its panels, pages, selection and
// zoom), designercommands.cpp (the commands, menus, toolbars, palette and context menus),
// designeredits.cpp (edits of objects, bands and pages, the clipboard) and designerfiles.cpp
// (files, preview, sample job, recovery).
class DesignerWindow : public QMainWindow {
    Q_OBJECT

public:
    DesignerWindow(engine::Report& report, const DesignerServices& services, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    LayoutDocument& document() { return m_document; }
    DesignCanvas& canvas() { return *m_canvas; }
    ObjectInspector& inspector() { return *m_inspector; }
    DictionaryPanel& dictionary() { return *m_dictionary; }
    LayoutCheckPanel& layoutCheck() { return *m_check; }
    StructureTree& structure() { return *m_structure; }
    QTabBar& pageTabs() { return *m_tabs; }
    QComboBox& zoomBox() { return *m_zoom; }
    DesignSettings& settings() { return m_settings; }
    // The designer's commands by name ("save", "undo", "align-left", "insert-MasterData",
    // "tool-Memo", ...), for the menus, the toolbars and tests.
    QAction* command(const QString& name) const;

    // The file commands; false when the user cancelled or it failed (the failure was shown).
    bool newLayout();
    bool openLayout(const QString& path = QString());
    bool save();
    bool saveAs();
    void preview();
    // The sample job shown while designing: chosen in a file dialog, or none.
    void chooseSampleJob();
    void clearSampleJob();
    // The layout check's panel shown and brought up to date.
    void showLayoutCheck();
    // Asks to save unsaved changes; false when the user cancelled.
    bool maybeSave();
    // Writes the recovery copy of unsaved changes (the timer does it every minute).
    void writeRecoveryCopy();
    // Offers the work a designer that ended without closing left behind.
    void offerRecovery();
    static constexpr int kRecoveryInterval = 60 * 1000; // ms

    // Selects components, showing their page.
    void select(const QList<engine::ReportComponent*>& selection);

    void copy();
    void cut();
    void paste();
    void duplicate();

    void setZoom(double zoom);
    void zoomToPageWidth();
    // A zoom that follows the page and the window: the paper's width, or all of the page.
    enum class Fit { None, PageWidth, WholePage };
    void zoomToFit(Fit fit);
    Fit fit() const { return m_fit; }

Q_SIGNALS:
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QAction* addCommand(const QString& name, const QString& text, const QKeySequence& shortcut,
                        const std::function<void()>& run, const QString& icon = QString());
    void createCommands();
    void createMenus();
    void createToolBars();
    void createPalette();
    void createCentralArea();
    // The inspector, the structure, the dictionary and the layout check beside the page.
    void createPanels();
    QDockWidget* addPanel(const QString& title, const QString& name, QWidget* panel, Qt::DockWidgetArea area,
                          bool closable = false);

    void pagesChanged();
    void showPage(int index);
    void selectionChanged();
    void documentChanged();
    void updateCaption();
    void updatePalette();
    void fillRecentMenu();
    void insertBand(engine::BandType type);
    void align(int alignment);
    // The selected objects placed where the arrangement puts their rectangles, as one step.
    void arrange(const std::function<QList<QRectF>(const QList<QRectF>&)>& arrangement, QString text);
    void activateObject(engine::ReportObject* object);
    void addPage(engine::ReportPage::Kind kind);
    void deletePage();
    void renamePage();
    void pageSetup();
    void chooseGridSize();
    void run(const std::function<void()>& edit);
    bool saveTo(const QString& path);
    engine::ReportPage* currentPage() const;
    ObjectHolder pasteTarget() const;
    // The context menu's commands for what is selected (nullptr: a separator).
    QList<QAction*> contextActions() const;

    LayoutDocument m_document;
    DesignerDialogs& m_dialogs;
    const PropertyEditors& m_editors;
    RecentFiles& m_recent;
    RecoveryCopies* m_recovery;
    std::unique_ptr<DesignerPreferences> m_ownPreferences;
    DesignerPreferences& m_preferences;
    DesignSettings m_settings;
    QHash<QString, QAction*> m_commands;

    QTabBar* m_tabs = nullptr;
    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    Ruler* m_horizontalRuler = nullptr;
    Ruler* m_verticalRuler = nullptr;
    ObjectInspector* m_inspector = nullptr;
    DictionaryPanel* m_dictionary = nullptr;
    LayoutCheckPanel* m_check = nullptr;
    StructureTree* m_structure = nullptr;
    QComboBox* m_zoom = nullptr;
    QToolBar* m_palette = nullptr;
    QActionGroup* m_tools = nullptr;
    QMenu* m_recentMenu = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_selectionInfo = nullptr;
    Fit m_fit = Fit::PageWidth;
};

// Shows the designer on the report, modally, and returns when it is closed. While it is open
// the report is the current one (for the report functions that work on their own layout).
void DesignReport(engine::Report& report, const DesignerServices& services, QWidget* parent = nullptr);

} // namespace ordexa::designer
