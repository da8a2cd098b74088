#pragma once

#include "design/designercore/designsettings.h"
#include "design/designercore/layoutdocument.h"

#include <QHash>
#include <QMainWindow>

class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QTabBar;
class QToolBar;

namespace ordexa::designer {

class DesignCanvas;
class DesignerDialogs;
class DictionaryPanel;
class ObjectInspector;
class PropertyEditors;
class RecentFiles;
class Ruler;

// What the designer is given besides the report: its questions, the specialised property
// editors, and the list of recent files.
struct DesignerServices {
    DesignerDialogs& dialogs;
    const PropertyEditors& editors;
    RecentFiles& recentFiles;
};

// The layout designer: the pages as tabs, each drawn with its bands and objects on a canvas
// between rulers; the palette of object kinds the engine knows; the object inspector; menus and
// toolbars for files, editing, alignment, pages and the view; the dictionary with the data a
// layout offers. Closing it with unsaved changes
// asks to save them.
class DesignerWindow : public QMainWindow {
    Q_OBJECT

public:
    DesignerWindow(engine::Report& report, const DesignerServices& services, QWidget* parent = nullptr);
    ~DesignerWindow() override;

    LayoutDocument& document() { return m_document; }
    DesignCanvas& canvas() { return *m_canvas; }
    ObjectInspector& inspector() { return *m_inspector; }
    DictionaryPanel& dictionary() { return *m_dictionary; }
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
    // Asks to save unsaved changes; false when the user cancelled.
    bool maybeSave();

    // Selects components, showing their page.
    void select(const QList<engine::ReportComponent*>& selection);

    void copy();
    void cut();
    void paste();
    void duplicate();

    void setZoom(double zoom);
    void zoomToPageWidth();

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
    void createInspector();
    void createDictionary();

    void pagesChanged();
    void showPage(int index);
    void selectionChanged();
    void documentChanged();
    void updateCaption();
    void updatePalette();
    void fillRecentMenu();
    void insertBand(engine::BandType type);
    void align(int alignment);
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

    LayoutDocument m_document;
    DesignerDialogs& m_dialogs;
    const PropertyEditors& m_editors;
    RecentFiles& m_recent;
    DesignSettings m_settings;
    QHash<QString, QAction*> m_commands;

    QTabBar* m_tabs = nullptr;
    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    Ruler* m_horizontalRuler = nullptr;
    Ruler* m_verticalRuler = nullptr;
    ObjectInspector* m_inspector = nullptr;
    DictionaryPanel* m_dictionary = nullptr;
    QComboBox* m_zoom = nullptr;
    QToolBar* m_palette = nullptr;
    QActionGroup* m_tools = nullptr;
    QMenu* m_recentMenu = nullptr;
    QLabel* m_position = nullptr;
    QLabel* m_selectionInfo = nullptr;
    bool m_fitPageWidth = true;
};

// Shows the designer on the report, modally, and returns when it is closed. While it is open
// the report is the current one (for the report functions that work on their own layout).
void DesignReport(engine::Report& report, const DesignerServices& services, QWidget* parent = nullptr);

} // namespace ordexa::designer
