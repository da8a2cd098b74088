#pragma once

#include <QString>

class QSqlDatabase;

namespace ordexa::dataobjects {

// How a database reads names: the quotes around a name that cannot stand plainly, and what it
// makes of a name written without them.
struct SqlDialect {
    enum class PlainCase {
        AsWritten, // kept, and compared without regard to case (SQLite, SQL Server)
        Lower,     // folded to lower case (PostgreSQL)
        Upper,     // folded to upper case (Oracle, DB2, Firebird)
    };

    QChar open = u'[';
    QChar close = u']';
    PlainCase plainCase = PlainCase::AsWritten;
    bool doubleQuotedText = false; // "..." is a text, not a name (MySQL)

    // The SQL Server dialect, also the one written without a connection.
    static SqlDialect sqlServer() { return {}; }
    static SqlDialect postgreSql() { return {u'"', u'"', PlainCase::Lower, false}; }
    static SqlDialect sqlite() { return {u'"', u'"', PlainCase::AsWritten, false}; }

    // The name the database makes of `name` written without quotes (only A to Z change case).
    QString plainName(const QString& name) const;
    // `name` between the quotes, a closing quote inside it doubled.
    QString quoted(const QString& name) const;

    bool operator==(const SqlDialect&) const = default;
};

// The dialect of an open connection; through ODBC, as the ODBC driver tells it.
SqlDialect sqlDialectOf(const QSqlDatabase& db);

} // namespace ordexa::dataobjects
