/*
 * Asks the database for a table's column types, primary key and foreign keys, and brings the
 * answers of SQLite and PostgreSQL into one shape. The constructor settles the dialect once, and
 * later calls choose their statement by it; for an unknown dialect they ask nothing. Statements
 * run through catalogRows, whose rows of texts are read by place, so a select list and the code
 * reading it must change together. describe() combines columns() and foreignKeys(). Results are
 * not kept here, so each call queries again.
 */
#include "design/querybuilder/tablecatalog.h"

#include "support/exceptions.h"

#include <algorithm>

namespace ordexa::querybuilder {

namespace {

using dataobjects::SqlConnection;

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "schema.table" or "table": the schema (empty when none) and the table.
std::pair<QString, QString> splitName(const QString& table) {
    // The last point divides: "main.orders" gives "main" and "orders", "a.b.c" gives "a.b" and
    // "c".
    const qsizetype point = table.lastIndexOf(u'.');
    return point < 0 ? std::pair{QString(), table} : std::pair{table.left(point), table.mid(point + 1)};
}

// The rows of a catalog statement, each as texts; none when the catalog cannot answer (an
// older server, a table it does not know).
std::vector<QStringList> catalogRows(const SqlConnection& connection, const QString& sql,
                                     const QVariantList& values) {
    std::vector<QStringList> rows;
    try {
        const data::MemoryDataset result = connection.select(sql, values);
        for (int row = 0; row < result.recordCount(); ++row) {
            QStringList texts;
            for (int field = 0; field < result.fieldCount(); ++field)
                texts << result.valueAt(row, field).toString();
            rows.push_back(texts);
        }
    } catch (const Exception&) {
        // Rows read before the failure are dropped too, so callers get a full answer or an empty
        // one and cannot tell a failure from a table without rows.
        return {};
    }
    return rows;
}

// The pragma functions take the schema as their last argument; without one SQLite looks in
// every attached database.
QString sqlitePragma(const QString& pragma, const QString& schema) {
    // The number of marks must match the values from sqliteArguments: one without a schema, two
    // with it.
    return schema.isEmpty() ? QStringLiteral("%1(?)").arg(pragma) : QStringLiteral("%1(?, ?)").arg(pragma);
}

QVariantList sqliteArguments(const QString& table) {
    const auto [schema, name] = splitName(table);
    return schema.isEmpty() ? QVariantList{name} : QVariantList{name, schema};
}

// The relation a name means on PostgreSQL: in its schema, or the first on the search path; the
// exact spelling before one that differs in letter case only (the catalog lists "Shippers", a
// statement may write shippers).
const QString kPostgresRelation =
    QStringLiteral("(SELECT c.oid FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                   " WHERE lower(c.relname) = lower(CAST(? AS text))"
                   " AND CASE WHEN COALESCE(CAST(? AS text), '') = '' THEN pg_table_is_visible(c.oid)"
                   " ELSE lower(n.nspname) = lower(CAST(? AS text)) END"
                   " ORDER BY c.relname::text = CAST(? AS text) DESC LIMIT 1)");

// One value per mark in kPostgresRelation, in the order of the marks: "sales.orders" gives orders,
// sales, sales, orders. Adding or moving a mark there means changing this list as well.
QVariantList postgresArguments(const QString& table) {
    const auto [schema, name] = splitName(table);
    return {name, schema, schema, name};
}

// Keys from rows of key id, referenced schema, referenced table, column and referenced column,
// a row per column pair, the rows of a key together and in the key's order.
std::vector<ForeignKey> keysOfRows(const std::vector<QStringList>& rows) {
    std::vector<ForeignKey> keys;
    QString current;
    for (const QStringList& row : rows) {
        // A new key starts whenever the id changes, so ids 7, 7, 9 give a key of two columns and a
        // key of one. Were the rows of a key not adjacent, it would be split. The test for empty
        // makes the first row open a key whatever its id, so back() below has an element.
        if (keys.empty() || row[0] != current) {
            current = row[0];
            keys.push_back({{}, row[1], row[2], {}});
        }
        keys.back().columns << row[3];
        keys.back().referencedColumns << row[4];
    }
    return keys;
}

} // namespace

bool ForeignKey::refersTo(const QueryTable& table) const {
    if (table.name.isEmpty() || !sameName(table.name.last(), referencedTable))
        return false;
    // The part before the last is taken as the schema; for "db.sales.orders" that is "sales", and
    // "db" is not compared. When either side names no schema, the table name alone decides.
    return table.name.size() < 2 || referencedSchema.isEmpty() ||
           sameName(table.name[table.name.size() - 2], referencedSchema);
}

TableCatalog::TableCatalog(const SqlConnection& connection)
    : m_connection(connection), m_dialect(dialectOf(connection)) {}

TableCatalog::Dialect TableCatalog::dialectOf(const SqlConnection& connection) {
    const QString driver = connection.driverName();
    if (driver == u"QSQLITE")
        return Dialect::SQLite;
    if (driver == u"QPSQL")
        return Dialect::PostgreSQL;
    // Qt's ODBC driver does not say which database it reaches; only SQLite knows this function.
    if (driver == u"QODBC" && !catalogRows(connection, QStringLiteral("SELECT sqlite_version()"), {}).empty())
        return Dialect::SQLite;
    // Reached by other drivers, and by ODBC when the probe above failed or returned no row.
    return Dialect::Unknown;
}

std::vector<TableCatalog::Column> TableCatalog::columns(const QString& table) const {
    std::vector<QStringList> rows;
    switch (m_dialect) {
    case Dialect::SQLite:
        // SQLite's pk is already the place in the primary key, counted from 1, and 0 for other
        // columns, which is what keyPosition holds.
        rows =
            catalogRows(m_connection,
                        QStringLiteral("SELECT name, type, pk FROM %1 ORDER BY cid")
                            .arg(sqlitePragma(QStringLiteral("pragma_table_info"), splitName(table).first)),
                        sqliteArguments(table));
        break;
    case Dialect::PostgreSQL:
        // conkey lists the key's column numbers in key order, so for {3,1} column 3 gets 1, column
        // 1 gets 2 and the others get 0 through COALESCE. A table has at most one primary key, so
        // the join does not repeat columns. Numbers below 1 are system columns, and dropped
        // columns keep a row that must be skipped. When the relation is not found, the comparison
        // with NULL yields no rows.
        rows = catalogRows(m_connection,
                           QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod),"
                                          " COALESCE(array_position(p.conkey, a.attnum), 0)"
                                          " FROM pg_attribute a"
                                          " LEFT JOIN pg_constraint p ON p.conrelid = a.attrelid"
                                          " AND p.contype = 'p'"
                                          " WHERE a.attrelid = %1 AND a.attnum > 0 AND NOT a.attisdropped"
                                          " ORDER BY a.attnum")
                               .arg(kPostgresRelation),
                           postgresArguments(table));
        break;
    case Dialect::Unknown:
        break;
    }
    std::vector<Column> result;
    for (const QStringList& row : rows)
        result.push_back({row[0], row[1], row[2].toInt()});
    return result;
}

std::vector<ColumnInfo> TableCatalog::describe(const QString& table, const QStringList& fields) const {
    // Starts from the diagram's fields, so their order stays and a field the catalog does not list
    // still appears, without a type from the catalog.
    std::vector<ColumnInfo> described = columnsNamed(fields);
    const std::vector<Column> known = columns(table);
    // The columns of all foreign keys go into one list, since only membership is asked for below;
    // each part of a key over several columns is marked.
    QStringList keyColumns;
    for (const ForeignKey& key : foreignKeys(table))
        keyColumns << key.columns;
    for (ColumnInfo& info : described) {
        const auto column = std::find_if(known.begin(), known.end(),
                                         [&](const Column& c) { return sameName(c.name, info.name); });
        if (column != known.end()) {
            info.type = column->type;
            info.primaryKey = column->keyPosition > 0;
        }
        info.foreignKey = keyColumns.contains(info.name, Qt::CaseInsensitive);
    }
    return described;
}

std::vector<ForeignKey> TableCatalog::foreignKeys(const QString& table) const {
    switch (m_dialect) {
    case Dialect::SQLite:
        return sqliteForeignKeys(table);
    case Dialect::PostgreSQL:
        return postgresForeignKeys(table);
    case Dialect::Unknown:
        break;
    }
    return {};
}

std::vector<ForeignKey> TableCatalog::sqliteForeignKeys(const QString& table) const {
    const QString schema = splitName(table).first;
    // Ordering by id and then seq keeps the rows of a key together and its columns in order, as
    // keysOfRows requires.
    const std::vector<QStringList> rows =
        catalogRows(m_connection,
                    QStringLiteral("SELECT id, \"table\", \"from\", \"to\" FROM %1 ORDER BY id, seq")
                        .arg(sqlitePragma(QStringLiteral("pragma_foreign_key_list"), schema)),
                    sqliteArguments(table));
    std::vector<QStringList> keyRows;
    // SQLite's list names no schema, because a key there refers to a table in the same database.
    // The table's own schema is put in second place to give keysOfRows its five texts.
    for (const QStringList& row : rows)
        keyRows.push_back({row[0], schema, row[1], row[2], row[3]});
    std::vector<ForeignKey> keys;
    for (ForeignKey key : keysOfRows(keyRows)) {
        // "REFERENCES klanten" without columns means the referenced table's primary key.
        if (key.referencedColumns.contains(QString())) {
            const QString referenced =
                schema.isEmpty() ? key.referencedTable : schema + u'.' + key.referencedTable;
            // columns() answers in table order, while the key's columns pair up in primary key
            // order. For a table (a, b) with primary key (b, a), a has position 2 and b position
            // 1, so sorting gives b, a.
            std::vector<Column> primary = columns(referenced);
            std::erase_if(primary, [](const Column& c) { return c.keyPosition == 0; });
            std::sort(primary.begin(), primary.end(),
                      [](const Column& a, const Column& b) { return a.keyPosition < b.keyPosition; });
            // The list held an empty name for each column; these must go before the real names are
            // added, or the sizes would not match.
            key.referencedColumns.clear();
            for (const Column& column : primary)
                key.referencedColumns << column.name;
        }
        // Leaves out a key whose pairs cannot be completed, for example when the referenced table
        // is not found and gives no primary key columns. Callers can thus pair both lists by
        // index.
        if (key.referencedColumns.size() == key.columns.size())
            keys.push_back(key);
    }
    return keys;
}

std::vector<ForeignKey> TableCatalog::postgresForeignKeys(const QString& table) const {
    // unnest walks both arrays in step: conkey {2,3} with confkey {1,4} gives the pairs (2,1) and
    // (3,4), numbered 1 and 2 in n. The oid serves as the key id, and sorting by it and n after
    // the name keeps each key's rows together and in order.
    const std::vector<QStringList> rows = catalogRows(
        m_connection,
        QStringLiteral("SELECT c.oid, rn.nspname, rc.relname, a.attname, ra.attname"
                       " FROM pg_constraint c"
                       " CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(col, refcol, n)"
                       " JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.col"
                       " JOIN pg_class rc ON rc.oid = c.confrelid"
                       " JOIN pg_namespace rn ON rn.oid = rc.relnamespace"
                       " JOIN pg_attribute ra ON ra.attrelid = c.confrelid AND ra.attnum = k.refcol"
                       " WHERE c.contype = 'f' AND c.conrelid = %1"
                       " ORDER BY c.conname, c.oid, k.n")
            .arg(kPostgresRelation),
        postgresArguments(table));
    return keysOfRows(rows);
}

} // namespace ordexa::querybuilder
