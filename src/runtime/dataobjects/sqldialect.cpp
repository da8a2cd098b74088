#include "runtime/dataobjects/sqldialect.h"

#include <QSqlDatabase>
#include <QSqlDriver>

namespace ordexa::dataobjects {

// Only the letters A to Z change case, as PostgreSQL folds a name in a multi-byte encoding.
QString SqlDialect::plainName(const QString& name) const {
    if (plainCase == PlainCase::AsWritten)
        return name;
    const bool lower = plainCase == PlainCase::Lower;
    QString folded = name;
    for (QChar& c : folded) {
        const char16_t code = c.unicode();
        if (lower && code >= u'A' && code <= u'Z')
            c = QChar(code + (u'a' - u'A'));
        else if (!lower && code >= u'a' && code <= u'z')
            c = QChar(code - (u'a' - u'A'));
    }
    return folded;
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
