#include "runtime/dataobjects/sqlconnection.h"

#include "runtime/dataobjects/connectionstring.h"
#include "support/exceptions.h"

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
    static std::atomic<int> counter{0};
    return QStringLiteral("ordexa-dataobjects-%1").arg(++counter);
}

} // namespace

SqlConnection::SqlConnection() : m_name(uniqueConnectionName()) {}

SqlConnection::~SqlConnection() {
    close();
}

void SqlConnection::open(const QString& connectionString) {
    close();
    const SqlConnectionSettings settings = sqlConnectionSettings(connectionString);
    if (!QSqlDatabase::isDriverAvailable(settings.driver))
        throw EDatabaseError(QStringLiteral("No database driver %1 for \"%2\"")
                                 .arg(settings.driver, ConnectionString::masked(connectionString)));
    m_password = settings.password;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, m_name);
        db.setDatabaseName(settings.databaseName);
        db.setHostName(settings.host);
        db.setPort(settings.port);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        if (db.open()) {
            m_dialect = sqlDialectOf(db);
            return;
        }
    }
    const QString driverText = QSqlDatabase::database(m_name, false).lastError().text();
    close();
    fail(QStringLiteral("Cannot connect to \"%1\"").arg(ConnectionString::masked(connectionString)),
         driverText);
}

void SqlConnection::close() {
    if (!QSqlDatabase::contains(m_name))
        return;
    QSqlDatabase::database(m_name, false).close();
    QSqlDatabase::removeDatabase(m_name);
}

bool SqlConnection::isOpen() const {
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString SqlConnection::driverName() const {
    return isOpen() ? QSqlDatabase::database(m_name, false).driverName() : QString();
}

std::vector<SqlConnection::CatalogEntry> SqlConnection::catalog() const {
    if (!isOpen())
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    const QSqlDatabase db = QSqlDatabase::database(m_name, false);
    std::vector<CatalogEntry> entries;
    for (const QString& table : db.tables(QSql::Tables))
        entries.push_back({table, QStringLiteral("TABLE")});
    for (const QString& view : db.tables(QSql::Views))
        entries.push_back({view, QStringLiteral("VIEW")});
    return entries;
}

// Every part is quoted, whatever it holds: a name that looks quoted already, or that holds
// a quote or SQL of its own, still names a table and never becomes part of the statement.
QString SqlConnection::quotedTableName(const QString& table) const {
    QStringList parts = table.split(u'.');
    for (QString& part : parts)
        part = m_dialect.quoted(part);
    return parts.join(u'.');
}

QSqlQuery SqlConnection::run(const QString& sql, const QVariantList& values) const {
    if (!isOpen())
        throw EDatabaseError(QStringLiteral("The connection is not open"));
    QSqlQuery query(QSqlDatabase::database(m_name, false));
    query.setForwardOnly(true);
    // Without values the statement runs as it is: some servers cannot prepare every statement.
    if (values.isEmpty()) {
        if (!query.exec(sql))
            fail(QStringLiteral("The statement failed"), query.lastError().text());
        return query;
    }
    if (!query.prepare(sql))
        fail(QStringLiteral("Cannot prepare the statement"), query.lastError().text());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(QStringLiteral("The statement failed"), query.lastError().text());
    return query;
}

data::MemoryDataset SqlConnection::select(const QString& sql, const QVariantList& values) const {
    QSqlQuery query = run(sql, values);
    const QSqlRecord record = query.record();
    data::MemoryDataset rows;
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField field = record.field(i);
        rows.addField({field.name(), fieldType(field.metaType()), std::max(0, field.length()),
                       field.requiredStatus() != QSqlField::Required});
    }
    while (query.next()) {
        std::vector<QVariant> values(size_t(record.count()));
        for (int i = 0; i < record.count(); ++i)
            if (!query.isNull(i))
                values[size_t(i)] = query.value(i);
        rows.appendRecord(std::move(values));
    }
    if (query.lastError().isValid())
        fail(QStringLiteral("Reading the rows failed"), query.lastError().text());
    rows.first();
    return rows;
}

void SqlConnection::execute(const QString& sql, const QVariantList& values) const {
    run(sql, values);
}

void SqlConnection::fail(const QString& what, const QString& driverText) const {
    QString detail = driverText.trimmed();
    // Drivers may echo what they were given; the password stays out of every message.
    if (!m_password.isEmpty())
        detail.replace(m_password, QStringLiteral("***"));
    throw EDatabaseError(detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
}

} // namespace ordexa::dataobjects
