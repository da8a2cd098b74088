#pragma once

#include <functional>

class QSqlDatabase;

namespace ordexa::dataobjects {

// How a statement that runs on a connection's thread is stopped from another thread, once its
// caller gave up on it: SQLite interrupts it, a PostgreSQL server gets a cancel request. Empty
// for a driver that offers no such thing (ODBC); its statement runs until it is done. Taken from
// the open connection on its own thread.
std::function<void()> statementInterrupt(const QSqlDatabase& db);

} // namespace ordexa::dataobjects
