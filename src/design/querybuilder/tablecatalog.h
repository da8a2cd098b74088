#pragma once

#include "design/querybuilder/querymodel.h"
#include "runtime/dataobjects/sqlconnection.h"

#include <QStringList>
#include <vector>

namespace ordexa::querybuilder {

// A foreign key of a table: its columns refer, pair by pair, to the referenced table's.
struct ForeignKey {
    QStringList columns;
    QString referencedSchema; // empty when the catalog names none
    QString referencedTable;
    QStringList referencedColumns;

    // Whether the key refers to this diagram table: by its name (and its schema when the
    // diagram names one), without regard to case.
    bool refersTo(const QueryTable& table) const;
};

// What the database's catalog tells of a table beyond its fields' names: their types, the
// primary key and the foreign keys. SQLite answers through its table pragmas, PostgreSQL through
// its system catalogs; through ODBC the database behind the driver answers in its own way when
// it is SQLite, and otherwise nothing is known (Qt's ODBC driver gives no foreign keys). Table
// and schema names reach the catalog's statements as bound values only, so a name can never
// become SQL. A catalog that cannot answer leaves the columns by name and the keys empty.
class TableCatalog {
public:
    // `connection` is open and outlives the catalog.
    explicit TableCatalog(const dataobjects::SqlConnection& connection);

    // `fields` (the table's fields in the diagram's order) with what the catalog says of each.
    std::vector<ColumnInfo> describe(const QString& table, const QStringList& fields) const;
    // The foreign keys of `table` (those it holds, not those pointing at it), in the catalog's order.
    std::vector<ForeignKey> foreignKeys(const QString& table) const;

private:
    enum class Dialect { SQLite, PostgreSQL, Unknown };

    struct Column {
        QString name;
        QString type;
        int keyPosition = 0; // the place in the primary key, from 1; 0 when not in it
    };
    std::vector<Column> columns(const QString& table) const;
    std::vector<ForeignKey> sqliteForeignKeys(const QString& table) const;
    std::vector<ForeignKey> postgresForeignKeys(const QString& table) const;
    static Dialect dialectOf(const dataobjects::SqlConnection& connection);

    const dataobjects::SqlConnection& m_connection;
    Dialect m_dialect;
};

} // namespace ordexa::querybuilder
