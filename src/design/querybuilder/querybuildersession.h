#pragma once

#include "data/dataset.h"
#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/tablecatalog.h"
#include "runtime/dataobjects/sqlconnection.h"

#include <QPoint>
#include <functional>
#include <optional>

namespace ordexa::querybuilder {

// What the query builder editor does, apart from its windows: its own connection with the list
// of tables and views, the diagram and its fields, and the query it runs for the Result page.
class QueryBuilderSession {
public:
    QueryBuilderSession();

    QueryDesign& design() { return m_design; }
    const QueryDesign& design() const { return m_design; }

    // Connects, then lists the tables and views and empties the design, which reads and writes
    // the database's dialect from then on. `betweenEntries` runs
    // between two catalog entries (the window handles its events there). EDatabaseError when
    // the connection cannot be opened.
    void connect(const QString& connectionString, const std::function<void()>& betweenEntries = {});
    bool isConnected() const { return m_connection.isOpen(); }
    // The tables and views of the database, sorted by name without regard to case.
    const QStringList& tableNames() const { return m_tableNames; }

    // The statement that reads a table's fields, with the name as it stands in the statement.
    static QString fieldQuery(const QString& table);
    // Runs the field query with the name as the catalog gives it; only a name that the database
    // cannot read plainly (a blank in it, a reserved word, mixed case on PostgreSQL) is quoted, in
    // the database's quotes. EDatabaseError when the field query fails.
    QStringList fieldsOf(const QString& table);
    // The fields of the field query with their types and key marks from the database's catalog.
    std::vector<ColumnInfo> columnsOf(const QString& table);
    // Adds the table to the diagram, joined to the diagram's tables its foreign keys link it
    // with (see proposeJoins); a drop point with a zero X or Y leaves the box where the diagram
    // put it. The new table's index, or -1. EDatabaseError when its fields cannot be read.
    int dropTable(const QString& name, const QPoint& position = QPoint());

    enum class RunResult { Ran, HasParameters, Failed };
    // Runs `sql` for the Result page. A statement with parameters is not run; a failing one
    // leaves the query closed with its message in lastError().
    RunResult run(const QString& sql);
    void refresh(); // runs the last statement again
    bool isQueryOpen() const { return m_queryOpen; }
    const data::MemoryDataset& rows() const { return m_rows; }
    QString lastError() const { return m_lastError; }
    void closeQuery();

    // Empties the diagram and closes the query.
    void clearDesign();

    QString builderState() const;
    void restoreBuilderState(const QString& state);

private:
    // Joins a table just added to every other table of the diagram that a foreign key links it
    // with, as if the user had drawn them: inner, on the key's columns; per pair of tables the
    // first key (the added table's own keys before those pointing at it), and none whose columns
    // are joined already (a second box of a table is not joined the same way again).
    void proposeJoins(int added);

    dataobjects::SqlConnection m_connection;
    std::optional<TableCatalog> m_catalog; // while connected
    QStringList m_tableNames;
    QueryDesign m_design;
    QString m_querySql;
    bool m_queryOpen = false;
    data::MemoryDataset m_rows;
    QString m_lastError;
};

} // namespace ordexa::querybuilder
