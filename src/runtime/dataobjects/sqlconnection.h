#pragma once

#include "data/dataset.h"
#include "runtime/dataobjects/sqldialect.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>
#include <utility>
#include <vector>

namespace ordexa::dataobjects {

// One database connection of a layout, opened from a connection string. Errors are
// EDatabaseError whose text never shows the connection string's password.
class SqlConnection {
public:
    struct CatalogEntry {
        QString name;
        QString type; // "TABLE" or "VIEW"
    };

    SqlConnection();
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    void open(const QString& connectionString);
    void close();
    bool isOpen() const;
    // Qt's driver of the open connection: "QSQLITE", "QPSQL" or "QODBC"; empty when closed.
    QString driverName() const;

    // How the open connection's database reads names.
    const SqlDialect& dialect() const { return m_dialect; }
    // Tables first, then views, each in the driver's order.
    std::vector<CatalogEntry> catalog() const;
    // A table name ("orders" or "schema.orders") quoted for the connection's SQL dialect: each
    // part between the dialect's quotes, a quote inside it doubled.
    QString quotedTableName(const QString& table) const;
    // Runs a statement whose "?" placeholders take `values` in order; the rows it returns.
    data::MemoryDataset select(const QString& sql, const QVariantList& values = {}) const;
    void execute(const QString& sql, const QVariantList& values = {}) const;

private:
    QSqlQuery run(const QString& sql, const QVariantList& values) const;
    [[noreturn]] void fail(const QString& what, const QString& driverText) const;

    QString m_name; // Qt's connection name, unique per object
    QString m_password;
    SqlDialect m_dialect;
};

} // namespace ordexa::dataobjects
