#include "runtime/dataobjects/sqlinterrupt.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>
#include <memory>
#include <sqlite3.h>

namespace ordexa::dataobjects {

namespace {

template <typename Handle> Handle* driverHandle(const QSqlDatabase& db, const char* typeName) {
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    if (qstrcmp(handle.typeName(), typeName) != 0)
        return nullptr;
    return *static_cast<Handle* const*>(handle.constData());
}

} // namespace

std::function<void()> statementInterrupt(const QSqlDatabase& db) {
    if (sqlite3* sqlite = driverHandle<sqlite3>(db, "sqlite3*"))
        return [sqlite] { sqlite3_interrupt(sqlite); };
    if (PGconn* postgres = driverHandle<PGconn>(db, "PGconn*")) {
        // Made beforehand: the request itself may be sent from any thread, the connection
        // meanwhile busy with the statement.
        std::shared_ptr<PGcancel> cancel(PQgetCancel(postgres), PQfreeCancel);
        if (!cancel)
            return {};
        return [cancel] {
            char error[256];
            PQcancel(cancel.get(), error, int(sizeof error));
        };
    }
    return {};
}

} // namespace ordexa::dataobjects
