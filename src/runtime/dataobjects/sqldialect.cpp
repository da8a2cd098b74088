#include "runtime/dataobjects/sqldialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace ordexa::dataobjects {

QString SqlDialect::plainName(const QString& name) const {
    switch (plainCase) {
    case PlainCase::Lower:
        return name.toLower();
    case PlainCase::Upper:
        return name.toUpper();
    case PlainCase::AsWritten:
        break;
    }
    return name;
}

QString SqlDialect::quoted(const QString& name) const {
    return open + QString(name).replace(close, QString(2, close)) + close;
}

// Qt's driver knows the database system (through ODBC: from the ODBC driver's DBMS name) and
// puts the quote character of the database (through ODBC: the one the ODBC driver names) around
// a plain name.
SqlDialect sqlDialectOf(const QSqlDatabase& db) {
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return SqlDialect::sqlite();
    switch (driver->dbmsType()) {
    case QSqlDriver::MSSqlServer:
    case QSqlDriver::Sybase:
        return SqlDialect::sqlServer(); // brackets, as the SQL Server dialect is written here
    default:
        break;
    }
    SqlDialect dialect = SqlDialect::sqlite();
    const QString probe = driver->escapeIdentifier(QStringLiteral("x"), QSqlDriver::TableName);
    const auto isQuote = [](QChar c) { return !c.isLetterOrNumber() && !c.isSpace(); };
    if (probe.size() == 3 && probe[1] == u'x' && isQuote(probe[0]) && isQuote(probe[2])) {
        dialect.open = probe[0];
        dialect.close = probe[2];
    }
    switch (driver->dbmsType()) {
    case QSqlDriver::PostgreSQL:
        dialect.plainCase = SqlDialect::PlainCase::Lower;
        break;
    case QSqlDriver::MySqlServer:
        dialect.doubleQuotedText = true;
        break;
    case QSqlDriver::Oracle:
    case QSqlDriver::DB2:
    case QSqlDriver::Interbase:
        dialect.plainCase = SqlDialect::PlainCase::Upper;
        break;
    default:
        break;
    }
    return dialect;
}

} // namespace ordexa::dataobjects
