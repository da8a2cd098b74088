#pragma once

#include <QString>
#include <utility>
#include <vector>

namespace ordexa::dataobjects {

// A connection string: "Key=Value;..." pairs, keys without regard to case, a value that holds
// ";" written in braces ("PWD={a;b}").
class ConnectionString {
public:
    explicit ConnectionString(const QString& text);

    QString value(const QString& key) const; // empty when absent
    bool has(const QString& key) const;
    const std::vector<std::pair<QString, QString>>& pairs() const { return m_pairs; }

    // The text with every password replaced by "***": what errors and logs may show.
    static QString masked(const QString& text);

private:
    std::vector<std::pair<QString, QString>> m_pairs;
};

// How a connection string reaches a Qt SQL driver:
//   Provider=SQLite;Data Source=PATH                                 embedded SQLite
//   Provider=PostgreSQL;Host=H;Port=P;Database=D;User ID=U;Password=W  a PostgreSQL server
//   anything else                                                     ODBC (Driver=...; or DSN=...;)
struct SqlConnectionSettings {
    QString driver; // QSQLITE, QPSQL or QODBC
    QString databaseName;
    QString host;
    int port = -1;
    QString user;
    QString password;
};

SqlConnectionSettings sqlConnectionSettings(const QString& connectionString);

} // namespace ordexa::dataobjects
