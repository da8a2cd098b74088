#pragma once

#include "runtime/dataobjects/connectionstring.h"
#include "runtime/dataobjects/sqlcall.h"
#include "runtime/dataobjects/sqlconnection.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The three ways a layout reaches a database in these tests, each filled with the same small
// customer and order tables:
//   klanten(id, naam, plaats): 1 Jansen Gent, 2 Peeters Brugge, 3 Claes Gent
//   orders(klant_id, nummer):  1 101, 1 102, 3 301
//   view gentenaars: the customers from Gent
namespace dbfixture {

inline const char* const kStatements[] = {
    "DROP VIEW IF EXISTS gentenaars",
    "DROP TABLE IF EXISTS orders",
    "DROP TABLE IF EXISTS klanten",
    "CREATE TABLE klanten (id INTEGER, naam VARCHAR(40), plaats VARCHAR(40))",
    "CREATE TABLE orders (klant_id INTEGER, nummer INTEGER)",
    "INSERT INTO klanten VALUES (1, 'Jansen', 'Gent')",
    "INSERT INTO klanten VALUES (2, 'Peeters', 'Brugge')",
    "INSERT INTO klanten VALUES (3, 'Claes', 'Gent')",
    "INSERT INTO orders VALUES (1, 101)",
    "INSERT INTO orders VALUES (1, 102)",
    "INSERT INTO orders VALUES (3, 301)",
    "CREATE VIEW gentenaars AS SELECT naam FROM klanten WHERE plaats = 'Gent'",
};

// A connection never creates an SQLite file: the tests make theirs here.
inline void createSqliteFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::Append));
}

inline void fill(const QString& connectionString) {
    const auto settings = ordexa::dataobjects::sqlConnectionSettings(connectionString);
    if (settings.driver == QLatin1String("QSQLITE"))
        createSqliteFile(settings.databaseName);
    ordexa::dataobjects::SqlConnection connection;
    connection.open(connectionString);
    for (const char* statement : kStatements)
        connection.execute(QString::fromLatin1(statement));
}

// The SQLite ODBC driver, registered for this process when the system has not registered it.
inline void registerSqliteOdbcDriver(const QTemporaryDir& dir) {
    QFile system("/etc/odbcinst.ini");
    if (system.open(QIODevice::ReadOnly) && system.readAll().contains("[SQLite3]"))
        return;
    QFile own(dir.filePath("odbcinst.ini"));
    QVERIFY(own.open(QIODevice::WriteOnly));
    own.write("[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=libsqlite3odbc.so\n");
    qputenv("ODBCSYSINI", QFile::encodeName(dir.path()));
}

// The private server that scripts/test.sh starts; empty when the environment names none.
inline QString postgresConnectionString(const QString& database = "postgres") {
    const QString host = qEnvironmentVariable("PGHOST");
    const QString port = qEnvironmentVariable("PGPORT");
    if (host.isEmpty() || port.isEmpty())
        return {};
    return QString("Provider=PostgreSQL;Host=%1;Port=%2;Database=%3;User ID=%4")
        .arg(host, port, database, qEnvironmentVariable("PGUSER", "ordexa_test"));
}

// Gives up on a call that is not back within a moment, as a person pressing Cancel.
class GivingUpWaiter : public ordexa::dataobjects::SqlWaiter {
public:
    bool wait(const ordexa::dataobjects::SqlCall& call) override {
        gaveUp = !call.waitFor(std::chrono::milliseconds(300));
        return !gaveUp;
    }
    bool gaveUp = false;
};

// A statement of SQLite that never ends by itself.
inline const QString kEndless =
    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c";

} // namespace dbfixture
