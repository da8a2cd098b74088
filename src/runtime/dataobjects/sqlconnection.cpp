/*
 * Opens a database through Qt's SQL drivers and runs statements on it, with the driver's work done
 * on a separate thread. Public calls first pass reopenWhenLost(), then hand a closure to call(),
 * which posts it, waits, and either rethrows its error or gives up on it. Because a closure can
 * outlive the call that posted it, closures capture copies and shared results, never the
 * connection object itself. Giving up goes through abandon(), which marks an open connection as
 * lost so that the next call connects again.
 */
#include "runtime/dataobjects/sqlconnection.h"

#include "runtime/dataobjects/connectionstring.h"
#include "runtime/dataobjects/sqlinterrupt.h"
#include "runtime/dataobjects/sqlitemoments.h"
#include "runtime/dataobjects/sqlthread.h"
#include "support/databasetimeouts.h"
#include "support/exceptions.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace ordexa::dataobjects {

namespace {

data::FieldType fieldType(QMetaType type) {
    switch (type.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return data::FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return data::FieldType::LargeInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return data::FieldType::Float;
    case QMetaType::Bool:
        return data::FieldType::Boolean;
    case QMetaType::QDate:
        return data::FieldType::Date;
    case QMetaType::QTime:
        return data::FieldType::Time;
    case QMetaType::QDateTime:
        return data::FieldType::DateTime;
    case QMetaType::QByteArray:
        return data::FieldType::Binary;
    default:
        return data::FieldType::String;
    }
}

QString uniqueConnectionName() {
    // Counts over the whole process, as Qt keeps its connections in one table by name and adding a
    // name twice would replace the first connection.
    static std::atomic<int> counter{0};
    return QStringLiteral("ordexa-dataobjects-%1").arg(++counter);
}

// The driver's own limits, where it has them; the wait on the connection's thread stands in
// for the rest.
QString timeoutOptions(const QString& driver, const DatabaseTimeouts& timeouts) {
    // A limit of 0 adds no option. With 15 s to connect and 30 s for a statement, QPSQL gets
    // "connect_timeout=15;options='-c statement_timeout=30000'", the second in milliseconds.
    QStringList options;
    if (driver == u"QPSQL") {
        if (timeouts.connectSeconds > 0)
            options << QStringLiteral("connect_timeout=%1").arg(timeouts.connectSeconds);
        if (timeouts.statementSeconds > 0)
            options
                << QStringLiteral("options='-c statement_timeout=%1'").arg(timeouts.statementSeconds * 1000);
    } else if (driver == u"QODBC") {
        if (timeouts.connectSeconds > 0)
            options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(timeouts.connectSeconds)
                    << QStringLiteral("SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeouts.connectSeconds);
    } else if (driver == u"QSQLITE") {
        // This bounds only the wait for a lock that another connection holds; a long query is
        // ended by the wait in call() and the interrupt.
        if (timeouts.statementSeconds > 0)
            options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeouts.statementSeconds * 1000);
    }
    return options.join(u';');
}

// A path that names no file: SQLite would create an empty database there.
bool isMissingSqliteFile(const QString& path) {
    return path != u":memory:" && !QFileInfo::exists(path);
}

// Throws what failed with the driver's text; the password stays out of every message, as
// drivers may echo what they were given.
[[noreturn]] void fail(const QString& password, const QString& what, const QString& driverText) {
    QString detail = driverText.trimmed();
    // Replacing an empty text would put the stars between all the letters, so an empty password is
    // skipped.
    if (!password.isEmpty())
        detail.replace(password, QStringLiteral("***"));
    throw EDatabaseError(detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
}

QSqlQuery runStatement(const QString& connection, const QString& password, const QString& sql,
                       const QVariantList& values) {
    // The false keeps Qt from opening the connection by itself; open() alone does that.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // Must be set before the statement runs. It spares the driver from caching rows, and
    // readRows() only ever moves forward.
    query.setForwardOnly(true);
    // Without values the statement runs as it is: some servers cannot prepare every statement.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            fail(password, QStringLiteral("The statement failed"), query.lastError().text());
        return query;
    }
    if (!query.prepare(sql))
        fail(password, QStringLiteral("Cannot prepare the statement"), query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(password, QStringLiteral("The statement failed"), query.lastError().text());
    return query;
}

// Copies the whole result into memory, so that nothing of the query is needed once the work leaves
// the connection's thread.
data::MemoryDataset readRows(QSqlQuery& query, const QString& password) {
    const QSqlRecord record = query.record();
    const SqliteMoments moments(query);
    data::MemoryDataset rows;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        const auto moment = moments.typeOf(i);
        // The type declared in SQLite goes before the driver's, which would report such a column
        // as text. Qt gives length -1 when it is unknown, stored here as 0, and an unknown
        // required status counts as not required.
        rows.addField({field.name(), moment ? *moment : fieldType(field.metaType()),
                       std::max(0, field.length()), field.requiredStatus() != QSqlField::Required});
    }
    while (query.next()) {
        // A null column keeps the empty QVariant it starts with, instead of the typed null a
        // driver may return.
        std::vector<QVariant> values(size_t(record.count()));
        for (int i = 0; i < record.count(); ++i)
            if (!query.isNull(i))
                values[size_t(i)] = moments.value(i, query.value(i));
        rows.appendRecord(std::move(values));
    }
    // next() returns false at the end of the rows and on an error alike; without this check a
    // broken read would pass for a short result.
    if (query.lastError().isValid())
        fail(password, QStringLiteral("Reading the rows failed"), query.lastError().text());
    rows.first();
    return rows;
}

} // namespace

SqlConnection::SqlConnection() = default;

SqlConnection::~SqlConnection() {
    close();
}

void SqlConnection::open(const QString& connectionString) {
    // The earlier connection ends first, so it is gone even when the new string turns out to be
    // unusable.
    close();
    const SqlConnectionSettings settings = sqlConnectionSettings(connectionString);
    const QString failure =
        QStringLiteral("Cannot connect to \"%1\"").arg(ConnectionString::masked(connectionString));
    // This check and the next come before the thread is made, so their exceptions leave nothing to
    // clean up.
    if (!QSqlDatabase::isDriverAvailable(settings.driver))
        throw EDatabaseError(QStringLiteral("No database driver %1 for \"%2\"")
                                 .arg(settings.driver, ConnectionString::masked(connectionString)));
    if (settings.driver == u"QSQLITE" && isMissingSqliteFile(settings.databaseName))
        throw EDatabaseError(failure + QStringLiteral(": database file not found: ") + settings.databaseName);
    // Kept for reopenWhenLost(), which connects again with the same string.
    m_connectionString = connectionString;
    m_driver = settings.driver;
    m_password = settings.password;
    // A thread left behind by abandon() may still hold the previous name, so each connect takes a
    // new one.
    m_name = uniqueConnectionName();
    m_thread = std::make_unique<SqlThread>();
    // Shared with the closure rather than captured by reference: a connect that was given up may
    // still write to them after open() has thrown.
    auto dialect = std::make_shared<SqlDialect>();
    auto interrupt = std::make_shared<std::function<void()>>();
    const DatabaseTimeouts timeouts = databaseTimeouts();
    const QString options = timeoutOptions(settings.driver, timeouts);
    try {
        call(QStringLiteral("Connecting to \"%1\"").arg(ConnectionString::masked(connectionString)), failure,
             timeouts.connectSeconds, [name = m_name, settings, options, failure, dialect, interrupt] {
                 QString driverText;
                 {
                     QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, name);
                     db.setDatabaseName(settings.databaseName);
                     db.setHostName(settings.host);
                     db.setPort(settings.port);
                     db.setUserName(settings.user);
                     db.setPassword(settings.password);
                     db.setConnectOptions(options);
                     if (db.open()) {
                         *dialect = sqlDialectOf(db);
                         *interrupt = statementInterrupt(db);
                         // The connection stays registered under its name, where later closures
                         // look it up.
                         return;
                     }
                     driverText = db.lastError().text();
                 }
                 // Qt wants no QSqlDatabase object left for a name when it is removed, which is
                 // why the block above ends first and only the error text comes out of it.
                 QSqlDatabase::removeDatabase(name);
                 fail(settings.password, failure, driverText);
             });
    } catch (const Exception&) {
        // After a timeout abandon() has already let go of the thread and this only resets the
        // flags; after a driver error it retires the thread.
        close();
        throw;
    }
    // call() returned normally, so the closure is done and both results are complete.
    m_dialect = *dialect;
    m_interrupt = *interrupt;
    m_open = true;
    m_lost = false;
}

void SqlConnection::close() {
    closeConnection(true);
}

// A healthy connection ends at once; waiting for it keeps a program that ends from taking Qt's
// connections away under a thread that still closes one.
void SqlConnection::closeConnection(bool wait) const {
    constexpr std::chrono::seconds kClosing{5};
    // The state is reset even when there is no thread, so closing twice does no harm.
    m_open = false;
    m_lost = false;
    // The function holds a handle of the connection that is about to close and must not be called
    // after that.
    m_interrupt = {};
    if (!m_thread)
        return;
    const std::shared_ptr<SqlCall> closed = m_thread->retire([name = m_name] {
        // A failed connect has already removed its name. The temporary object is gone at the end
        // of this statement, before the name is removed.
        if (QSqlDatabase::contains(name))
            QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    });
    m_thread.reset();
    if (wait)
        closed->waitFor(kClosing);
}

// A lost connection answers false here too, although its next call connects again.
bool SqlConnection::isOpen() const {
    return m_open;
}

void SqlConnection::call(const QString& description, const QString& failure, int seconds,
                         std::function<void()> work) const {
    // With a limit of 30 the wait lasts up to 31 s, while the message below still says 30; 0 stays
    // 0 and sets no deadline.
    auto pending = std::make_shared<SqlCall>(description, seconds > 0 ? seconds + 1 : 0);
    m_thread->post(std::move(work), pending);
    SqlWaiter* waiter = currentSqlWaiter();
    // Only a waiter can cancel. The result of the plain wait is dropped, as isDone() below tells
    // whether the time ran out.
    const bool cancelled = waiter ? !waiter->wait(*pending) : (pending->waitUntilDeadline(), false);
    // Asked before looking at cancelled: work that finished just as the person gave up still
    // counts, with its result or its own error.
    if (pending->isDone()) {
        if (pending->error())
            std::rethrow_exception(pending->error());
        return;
    }
    abandon();
    throw EDatabaseError(cancelled ? QStringLiteral("%1: cancelled").arg(failure)
                                   : QStringLiteral("%1: no answer within %2 s").arg(failure).arg(seconds));
}

void SqlConnection::abandon() const {
    // Read before closeConnection() clears it. A connect that was given up was not open yet, so it
    // is not marked as lost.
    const bool wasOpen = m_open;
    if (wasOpen && m_interrupt)
        m_interrupt(); // before the connection's close is queued behind the statement
    closeConnection(false);
    // Has to follow closeConnection(), which sets the flag to false.
    m_lost = wasOpen;
}

void SqlConnection::reopenWhenLost() const {
    // open() clears m_lost before it tries, so when this connect fails the connection stays closed
    // and later calls throw the error below.
    if (m_lost)
        const_cast<SqlConnection*>(this)->open(m_connectionString);
    if (!isOpen())
        throw EDatabaseError(QStringLiteral("The connection is not open"));
}

std::vector<SqlConnection::CatalogEntry> SqlConnection::catalog() const {
    reopenWhenLost();
    // Shared with the closure, which may go on filling the list after the caller has given up.
    auto entries = std::make_shared<std::vector<CatalogEntry>>();
    call(QStringLiteral("Reading the tables"), QStringLiteral("The tables cannot be read"),
         databaseTimeouts().statementSeconds, [name = m_name, entries] {
             const QSqlDatabase db = QSqlDatabase::database(name, false);
             for (const QString& table : db.tables(QSql::Tables))
                 entries->push_back({table, QStringLiteral("TABLE")});
             for (const QString& view : db.tables(QSql::Views))
                 entries->push_back({view, QStringLiteral("VIEW")});
         });
    return *entries;
}

// Every part is quoted, whatever it holds: a name that looks quoted already, or that holds
// a quote or SQL of its own, still names a table and never becomes part of the statement.
QString SqlConnection::quotedTableName(const QString& table) const {
    // With bracket quotes, dbo.a]b becomes [dbo].[a]]b]. A dot always separates two parts.
    QStringList parts = table.split(u'.');
    for (QString& part : parts)
        part = m_dialect.quoted(part);
    return parts.join(u'.');
}

void SqlConnection::run(const QString& sql, const QVariantList& values, data::MemoryDataset* rows) const {
    reopenWhenLost();
    auto result = std::make_shared<data::MemoryDataset>();
    call(QStringLiteral("Running the statement"), QStringLiteral("The statement failed"),
         databaseTimeouts().statementSeconds,
         [name = m_name, password = m_password, sql, values, result, wanted = rows != nullptr] {
             // The query is made and destroyed inside the closure, because Qt allows a connection
             // to be used only on its own thread.
             QSqlQuery query = runStatement(name, password, sql, values);
             if (wanted)
                 *result = readRows(query, password);
         });
    // Reached only when the work succeeded; on an error or a timeout the caller's dataset is left
    // as it was.
    if (rows)
        *rows = std::move(*result);
}

data::MemoryDataset SqlConnection::select(const QString& sql, const QVariantList& values) const {
    data::MemoryDataset rows;
    run(sql, values, &rows);
    return rows;
}

void SqlConnection::execute(const QString& sql, const QVariantList& values) const {
    run(sql, values, nullptr);
}

} // namespace ordexa::dataobjects
