/*
 * Ties a database connection, a table diagram and a result set together for the query builder.
 * Connecting loads the table names and empties the diagram; adding a table then reads its columns
 * from the database and proposes joins from foreign keys. Running SQL fills the rows,
 * independently of the diagram. The result is shared state: reading a table's fields, connecting
 * and clearing the diagram close it as well.
 */
#include "design/querybuilder/querybuildersession.h"

#include "design/querybuilder/builderstate.h"
#include "design/querybuilder/sqltext.h"
#include "runtime/dataobjects/queryparameters.h"
#include "support/exceptions.h"

#include <algorithm>

namespace ordexa::querybuilder {

QueryBuilderSession::QueryBuilderSession() {
    // The callback captures this, so the session must stay at its address for as long as the
    // design may ask for columns.
    m_design.setFieldSource([this](const QString& table) { return columnsOf(table); });
}

void QueryBuilderSession::connect(const QString& connectionString,
                                  const std::function<void()>& betweenEntries) {
    // Dropped before opening, so that a failed open leaves no catalog from the previous
    // connection; columnsOf() and proposeJoins() cope without one.
    m_catalog.reset();
    m_connection.open(connectionString);
    m_catalog.emplace(m_connection);
    m_design.setDialect(m_connection.dialect());
    closeQuery();
    // Collected aside, because betweenEntries can run other code during the loop: tableNames()
    // keeps its earlier list until the new one is complete and sorted.
    QStringList names;
    for (const dataobjects::SqlConnection::CatalogEntry& entry : m_connection.catalog()) {
        if (betweenEntries)
            betweenEntries();
        if (entry.type == u"TABLE" || entry.type == u"VIEW")
            names << entry.name;
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    m_tableNames = names;
    clearDesign();
}

QString QueryBuilderSession::fieldQuery(const QString& table) {
    // The condition is never true, so the result has the columns but no rows.
    return QStringLiteral("SELECT * FROM %1 WHERE 0 = 1").arg(table);
}

QStringList QueryBuilderSession::fieldsOf(const QString& table) {
    // Closes the Result page's query too, so dropping a table on the diagram empties the rows;
    // refresh() can bring them back, since the statement is kept.
    closeQuery();
    // Each part of a dotted name is passed separately: "sales.orders" goes to quoteName as sales
    // and orders.
    const data::MemoryDataset fields =
        m_connection.select(fieldQuery(quoteName(table.split(u'.'), m_connection.dialect())));
    QStringList names;
    for (int i = 0; i < fields.fieldCount(); ++i)
        names << fields.fieldDef(i).name;
    return names;
}

std::vector<ColumnInfo> QueryBuilderSession::columnsOf(const QString& table) {
    const QStringList fields = fieldsOf(table);
    return m_catalog ? m_catalog->describe(table, fields) : columnsNamed(fields);
}

int QueryBuilderSession::dropTable(const QString& name, const QPoint& position) {
    // The columns are read before addTable runs, so a failing field query leaves the diagram as it
    // was.
    const int index = m_design.addTable(name, columnsOf(name));
    if (index >= 0)
        proposeJoins(index);
    if (index >= 0 && position.x() != 0 && position.y() != 0) {
        QRect box = m_design.tableGeometry(index);
        box.moveTopLeft(position);
        m_design.setTableGeometry(index, box);
    }
    return index;
}

void QueryBuilderSession::proposeJoins(int added) {
    if (!m_catalog)
        return;
    const auto joined = [this](int table, const QStringList& columns) {
        // One shared column on either side of a join is enough, whichever table the join leads to.
        // With orders.customer_id already joined to one customers box, a second customers box
        // therefore gets no join through that key.
        return std::any_of(
            m_design.model().joins.begin(), m_design.model().joins.end(), [&](const QueryJoin& join) {
                return (join.left.table == table && columns.contains(join.left.field, Qt::CaseInsensitive)) ||
                       (join.right.table == table && columns.contains(join.right.field, Qt::CaseInsensitive));
            });
    };
    // The key of table `from` that refers to table `to`, unless its columns are joined already.
    const auto keyBetween = [&](int from, const std::vector<ForeignKey>& keys, int to) -> const ForeignKey* {
        // The first key that refers to the table decides: if its columns are joined already, the
        // later keys to that table are not tried.
        for (const ForeignKey& key : keys)
            if (key.refersTo(m_design.table(to)))
                return joined(from, key.columns) ? nullptr : &key;
        return nullptr;
    };
    const std::vector<ForeignKey> own = m_catalog->foreignKeys(m_design.table(added).fullName());
    for (int other = 0; other < m_design.tableCount(); ++other) {
        // Without this, a key that refers to its own table, such as employees.manager_id, would
        // join the box to itself.
        if (other == added)
            continue;
        int from = added;
        int to = other;
        const ForeignKey* key = keyBetween(added, own, other);
        // Declared outside the if because key may point into it until the joins are added below.
        std::vector<ForeignKey> theirs;
        if (!key) {
            theirs = m_catalog->foreignKeys(m_design.table(other).fullName());
            key = keyBetween(other, theirs, added);
            // The key now belongs to the other table, so that one becomes the referring side.
            std::swap(from, to);
        }
        if (!key)
            continue;
        // A key of several columns adds one join per column pair, with the referenced column
        // first: orders.customer_id referring to customers.id passes customers.id, then
        // orders.customer_id.
        for (qsizetype i = 0; i < key->columns.size(); ++i)
            m_design.addJoin({to, key->referencedColumns[i]}, {from, key->columns[i]});
    }
}

QueryBuilderSession::RunResult QueryBuilderSession::run(const QString& sql) {
    closeQuery();
    // Stored before any check, so refresh() repeats a statement even if it failed or had
    // parameters.
    m_querySql = sql;
    m_lastError.clear();
    if (!dataobjects::sqlParameterNames(sql).isEmpty())
        return RunResult::HasParameters;
    try {
        m_rows = m_connection.select(sql);
        // Set only once select has returned; when it throws, the query stays closed as
        // closeQuery() left it.
        m_queryOpen = true;
        return RunResult::Ran;
    } catch (const Exception& error) {
        m_lastError = error.message();
        return RunResult::Failed;
    }
}

void QueryBuilderSession::refresh() {
    // run() gets m_querySql by reference and assigns it to itself, which QString allows.
    if (!m_querySql.isEmpty())
        run(m_querySql);
}

// Leaves the statement and the last error alone, so a failure's message outlives the closing and
// refresh() still has something to run.
void QueryBuilderSession::closeQuery() {
    m_queryOpen = false;
    m_rows = data::MemoryDataset();
}

void QueryBuilderSession::clearDesign() {
    m_design.clear();
    closeQuery();
}

QString QueryBuilderSession::builderState() const {
    return saveBuilderState(m_design);
}

void QueryBuilderSession::restoreBuilderState(const QString& state) {
    // The namespace is needed: inside the class, the plain name finds this method, which hides the
    // free function.
    querybuilder::restoreBuilderState(m_design, state);
}

} // namespace ordexa::querybuilder
