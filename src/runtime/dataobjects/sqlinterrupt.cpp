#include "runtime/dataobjects/sqlinterrupt.h"
#include "runtime/dataobjects/driverlibrary.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <initializer_list>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace ordexa::dataobjects {

namespace {

// The handle's type is named as the driver's metatype names it: Qt's PostgreSQL driver hands
// its connection on as the struct behind the PGconn typedef.
template <typename Handle>
Handle* driverHandle(const QSqlDatabase& db, std::initializer_list<const char*> typeNames) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    for (const char* typeName : typeNames)
        if (qstrcmp(handle.typeName(), typeName) == 0)
            return *static_cast<Handle* const*>(handle.constData());
    return nullptr;
}

template <typename Function> Function* postgresFunction(const char* name) {
    return driverLibraryFunction<Function>(kPostgresLibrary, name);
}

std::function<void()> sqliteInterrupt(sqlite3* sqlite) {
    const auto interrupt =
        driverLibraryFunction<decltype(sqlite3_interrupt)>(kSqliteLibrary, "sqlite3_interrupt");
    if (!interrupt)
        return {};
    return [interrupt, sqlite] { interrupt(sqlite); };
}

std::function<void()> postgresCancel(PGconn* postgres) {
    const auto getCancel = postgresFunction<decltype(PQgetCancel)>("PQgetCancel");
    const auto freeCancel = postgresFunction<decltype(PQfreeCancel)>("PQfreeCancel");
    const auto sendCancel = postgresFunction<decltype(PQcancel)>("PQcancel");
    if (!getCancel || !freeCancel || !sendCancel)
        return {};
    // Made beforehand: the request itself may be sent from any thread, the connection meanwhile
    // busy with the statement.
    std::shared_ptr<PGcancel> cancel(getCancel(postgres), freeCancel);
    if (!cancel)
        return {};
    return [cancel, sendCancel] {
        char error[256];
        sendCancel(cancel.get(), error, int(sizeof error));
    };
}

} // namespace

std::function<void()> statementInterrupt(const QSqlDatabase& db) {
    if (sqlite3* sqlite = driverHandle<sqlite3>(db, {"sqlite3*"}))
        return sqliteInterrupt(sqlite);
    if (PGconn* postgres = driverHandle<PGconn>(db, {"pg_conn*", "PGconn*"}))
        return postgresCancel(postgres);
    return {};
}

} // namespace ordexa::dataobjects
