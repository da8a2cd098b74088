/*
 * Finds the columns of an SQLite result that were declared as dates or times and turns their text
 * into Qt dates and times. The constructor reads the declared types from the statement behind the
 * query, and value() uses them for one cell at a time. With another driver the list of types stays
 * empty and values pass through unchanged.
 */
#include "runtime/dataobjects/sqlitemoments.h"
#include "runtime/dataobjects/driverlibrary.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlResult>
#include <sqlite3.h>

namespace ordexa::dataobjects {

SqliteMoments::SqliteMoments(const QSqlQuery& query) {
    const QSqlResult* result = query.result();
    if (!result)
        return;
    const QVariant handle = result->handle();
    // The cast below is valid only for a handle of exactly this type.
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return;
    sqlite3_stmt* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    const auto columnCount =
        driverLibraryFunction<decltype(sqlite3_column_count)>(kSqliteLibrary, "sqlite3_column_count");
    const auto declaredTypeOf =
        driverLibraryFunction<decltype(sqlite3_column_decltype)>(kSqliteLibrary, "sqlite3_column_decltype");
    if (!statement || !columnCount || !declaredTypeOf)
        return;
    const int count = columnCount(statement);
    for (int i = 0; i < count; ++i) {
        const char* declared = declaredTypeOf(statement, i); // null for an expression
        // A column without a date type gets an empty entry too, so that positions match the column
        // numbers.
        m_types.push_back(declared ? declaredType(QString::fromUtf8(declared)) : std::nullopt);
    }
}

std::optional<data::FieldType> SqliteMoments::typeOf(int column) const {
    return column >= 0 && size_t(column) < m_types.size() ? m_types[size_t(column)] : std::nullopt;
}

QVariant SqliteMoments::value(int column, const QVariant& value) const {
    const auto type = typeOf(column);
    // Only text is converted; a moment stored as a number stays a number.
    if (!type || value.typeId() != QMetaType::QString)
        return value;
    const QVariant read = moment(*type, value.toString());
    // Text that cannot be read as a moment is returned as it is, so no content is lost.
    return read.isValid() ? read : value;
}

std::optional<data::FieldType> SqliteMoments::declaredType(const QString& declared) {
    const QString type = declared.trimmed().toUpper();
    if (type == u"DATE")
        return data::FieldType::Date;
    // TIMESTAMP(3) matches by its start, while the other names must match whole.
    if (type == u"DATETIME" || type.startsWith(QStringLiteral("TIMESTAMP")))
        return data::FieldType::DateTime;
    if (type == u"TIME")
        return data::FieldType::Time;
    return std::nullopt;
}

QVariant SqliteMoments::moment(data::FieldType type, const QString& text) {
    QString iso = text.trimmed();
    if (type == data::FieldType::Time) {
        const QTime time = QTime::fromString(iso, Qt::ISODateWithMs);
        return time.isValid() ? QVariant(time) : QVariant();
    }
    if (iso.size() > 10 && iso[10] == u' ')
        iso[10] = u'T'; // SQLite's own functions write a blank between date and time
    // Qt reads the date at the front of a longer text too.
    const QDate date = iso.size() == 10 ? QDate::fromString(iso, Qt::ISODate) : QDate();
    // In a DATE column "2024-01-31" gives a date, in a DATETIME column the start of that day.
    if (date.isValid())
        return type == data::FieldType::Date ? QVariant(date) : QVariant(date.startOfDay());
    const QDateTime moment = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!moment.isValid())
        return {};
    // A date column that holds a time of day at midnight is still a date.
    if (type == data::FieldType::Date && moment.time() == QTime(0, 0))
        return moment.date();
    // A DATE column holding "2024-01-31 08:30:00" ends here as a date with its time, so the time
    // is kept.
    return moment;
}

} // namespace ordexa::dataobjects
