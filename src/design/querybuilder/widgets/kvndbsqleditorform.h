#pragma once

#include "design/dataobjectdialogs/windowsqlwaiter.h"
#include "design/querybuilder/querybuildersession.h"

#include <QDialog>

class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;

namespace ordexa::querybuilder {

class QueryBuilderWidget;
class ResultGrid;
class SqlEditorPrompts;
class TableList;

// The query builder editor: the database's tables and views on the left (dragged or
// double-clicked into the diagram), and the pages Builder (the diagram), SQL (the statement as
// text) and Result (the rows of the last run). Whatever asks the database (connect, a table's
// fields, a run) keeps the window's events going, with a busy box that offers Cancel.
class Tzrfr_KVNDBSQLEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit Tzrfr_KVNDBSQLEditorForm(SqlEditorPrompts& prompts, QWidget* parent = nullptr);
    ~Tzrfr_KVNDBSQLEditorForm() override;

    QueryBuilderSession& session() { return m_session; }
    const QueryBuilderSession& session() const { return m_session; }

    // What the SQL text editor asks of it.
    // Connects, lists the tables and views and clears the design. EDatabaseError.
    void connectTo(const QString& connectionString);
    // Shows `sql` in the diagram, or on the SQL page when the diagram cannot show it.
    void setSql(const QString& sql);
    void restoreBuilderState(const QString& state);
    QString builderState() const { return m_session.builderState(); }
    // The statement as the editor ends: the diagram's, or the text it could not show.
    QString sql() const { return m_session.design().sql(); }

    // The commands, as the toolbar, the table list and the diagram give them.
    void execute();
    void clearDesign();
    // Adds a table as a drop at `position` does (a null position: as a double click).
    void addTable(const QString& name, const QPoint& position = QPoint());

    void accept() override;

    QToolButton* btnTables;
    QToolButton* btnExecute;
    QToolButton* btnClear;
    QToolButton* CancelBtn;
    QToolButton* OkBtn;
    QWidget* paTables;
    TableList* lvTables;
    QSplitter* Splitter;
    QTabWidget* Pages;
    QWidget* tsBuilder;
    QWidget* tsSQL;
    QWidget* tsResult;
    QueryBuilderWidget* QueryBuilder;
    QPlainTextEdit* mmSQL;
    ResultGrid* DBGrid;

private:
    QToolButton* toolButton(const QString& name, const QString& text, const QString& hint, int icon);
    void buildPages();
    void showTableList(bool shown);
    void showSqlText(const QString& sql);
    // The page the diagram's state calls for: the diagram, or the SQL it could not show.
    void showPageForDesign();
    void switchTo(QWidget* page);
    void setResultVisible(bool visible);
    // Runs what leaving `page` does; false when the page may not be left.
    bool leavePage(int page);
    void pageChanged(int index);
    void parserError(const QString& message, int position, const QString& token);

    SqlEditorPrompts& m_prompts;
    dataobjects::WindowSqlWaiter m_waiter{this};
    QueryBuilderSession m_session;
    int m_page = 0;
    bool m_loading = true;
    bool m_switching = false;
};

} // namespace ordexa::querybuilder
