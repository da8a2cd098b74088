#pragma once

#include "data/dataset.h"
#include "runtime/dataobjects/sqldialect.h"

#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ordexa::dataobjects {

class SqlThread;

// One database connection of a layout, opened from a connection string. Errors are
// EDatabaseError whose text never shows the connection string's password.
//
// The connection lives on a thread of its own (SqlThread); each call waits for its work there
// through the calling thread's SqlWaiter, at most the process-wide database timeouts (and a
// second more, so that a driver that keeps the time itself says so first). A call whose time is
// up, or that the person waiting cancels, leaves that thread behind and closes the connection;
// the next call connects again. A statement given up on SQLite or PostgreSQL is stopped.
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

    // An SQLite file that does not exist is "database file not found", never created.
    void open(const QString& connectionString);
    void close();
    bool isOpen() const;
    // Qt's driver of the open connection: "QSQLITE", "QPSQL" or "QODBC"; empty when closed.
    QString driverName() const { return m_open ? m_driver : QString(); }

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
    // Runs `work` on the connection's thread; EDatabaseError "`failure`: ..." when the time is up
    // or the wait is cancelled.
    void call(const QString& description, const QString& failure, int seconds,
              std::function<void()> work) const;
    // The connection's thread is left to itself; a connection that was open opens again at the
    // next call.
    void abandon() const;
    // Ends the connection on its thread; waits a moment for that unless the thread is stuck.
    void closeConnection(bool wait) const;
    void reopenWhenLost() const;
    // Runs a statement on the connection's thread; `rows` receives what it returns.
    void run(const QString& sql, const QVariantList& values, data::MemoryDataset* rows) const;

    mutable std::unique_ptr<SqlThread> m_thread;
    mutable std::function<void()> m_interrupt; // stops a statement that was given up, where it can
    mutable bool m_open = false;
    mutable bool m_lost = false; // open until a call was given up
    QString m_connectionString;
    QString m_name; // Qt's connection name, new with every connect
    QString m_driver;
    QString m_password;
    SqlDialect m_dialect;
};

} // namespace ordexa::dataobjects
