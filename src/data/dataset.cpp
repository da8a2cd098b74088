/*
 * Gives typed access to the current record of a table and holds such a table in memory. A Field
 * keeps just a pointer to its data set and an index, so it follows the current record as that
 * moves and must not outlive the data set. Its conversions all start from value(). MemoryDataset
 * is filled by appending a record to every column and then overwriting the last entries.
 */
#include "data/dataset.h"

#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <utility>

namespace ordexa::data {

const FieldDef& Field::def() const {
    return m_dataset->fieldDef(m_index);
}

QVariant Field::value() const {
    // Dataset::value may be called only before eof, so past the last record, or in an empty set, a
    // field reads as null.
    return m_dataset->eof() ? QVariant() : m_dataset->value(m_index);
}

bool Field::isNull() const {
    return !value().isValid();
}

QString Field::asString() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::Double:
        return floatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return formatShortDate(v.toDateTime().date()) + u' ' + formatLongTime(v.toDateTime().time());
    case QMetaType::QDate:
        return formatShortDate(v.toDate());
    case QMetaType::QTime:
        return formatLongTime(v.toTime());
    default:
        return v.toString();
    }
}

namespace {

// Cut short, a value beyond 32 bits would pass for another number.
template <typename Integer> bool narrowsToInt32(Integer number, qint32& result) {
    // The range check looks at the original number, not the cut one: 4294967297 would be stored as
    // 1, but the result is false.
    result = qint32(number);
    return std::in_range<qint32>(number);
}

} // namespace

qint32 Field::asInteger() const {
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    bool ok = false;
    qint32 result = 0;
    switch (v.typeId()) {
    // Unsigned 64-bit values need their own path: through toLongLong(), 18446744073709551615 would
    // become -1 and pass the range check.
    case QMetaType::ULongLong:
        ok = narrowsToInt32(v.toULongLong(), result);
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        ok = narrowsToInt32(v.toLongLong(), result);
        break;
    default:
        // Doubles come here too: 2.0 has the text "2" and converts, while 2.5 fails and throws.
        result = v.toString().trimmed().toInt(&ok);
    }
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return result;
}

double Field::asFloat() const {
    const QVariant v = value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::QString)
        return strToFloat(v.toString());
    bool ok = false;
    const double result = v.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
    return result;
}

QDateTime Field::asDateTime() const {
    const QVariant v = value();
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().startOfDay();
    case QMetaType::QTime:
        // A bare time has no day of its own; one fixed day lets two such values compare by time
        // alone.
        return QDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QDateTime: {
        // Stored date-times are wall-clock values; they read as that time here.
        const QDateTime dateTime = v.toDateTime();
        return QDateTime(dateTime.date(), dateTime.time());
    }
    default:
        return v.toDateTime();
    }
}

bool Field::asBoolean() const {
    const QVariant v = value();
    // QVariant::toBool would take any text except an empty one, "0" and "false" as true. Here only
    // "true" and "1" count, so "yes" is false.
    if (v.typeId() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 || text == u"1";
    }
    return v.toBool();
}

std::optional<QVariant> Dataset::valueIfNamed(int index, const QString& name) const {
    // The name must match in case as well, unlike in findFieldIndex. A nullopt means the field is
    // not there; a null value comes back as an invalid QVariant inside the optional.
    if (index < 0 || index >= fieldCount() || fieldDef(index).name != name)
        return std::nullopt;
    return value(index);
}

int Dataset::findFieldIndex(const QString& name) const {
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldDef(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<Field> Dataset::findField(const QString& name) const {
    const int index = findFieldIndex(name);
    return index < 0 ? std::nullopt : std::optional<Field>(Field(*this, index));
}

Field Dataset::fieldByName(const QString& name) const {
    const int index = findFieldIndex(name);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return Field(*this, index);
}

// The column count is taken from m_fields, which must therefore stay declared before m_columns.
MemoryDataset::MemoryDataset(std::vector<FieldDef> fields)
    : m_fields(std::move(fields)), m_columns(m_fields.size()) {}

void MemoryDataset::addField(FieldDef def) {
    m_fields.push_back(std::move(def));
    // The new column gets the present record count, to line up with the columns already filled.
    m_columns.emplace_back(size_t(m_recordCount));
}

void MemoryDataset::appendRecord(const std::vector<QVariant>& values) {
    // Starting from nulls keeps the columns equally long: with three fields, two values leave the
    // third null, and a fourth value is ignored.
    appendNullRecord();
    const size_t count = std::min(values.size(), m_columns.size());
    for (size_t i = 0; i < count; ++i)
        m_columns[i].setLast(values[i]);
}

void MemoryDataset::appendNullRecord() {
    for (PackedColumn& column : m_columns)
        column.appendNull();
    ++m_recordCount;
}

void MemoryDataset::setLastValue(int index, const QVariant& value) {
    m_columns.at(size_t(index)).setLast(value);
}

void MemoryDataset::setLastText(int index, QStringView text) {
    m_columns.at(size_t(index)).setLastText(text);
}

void MemoryDataset::squeeze() {
    for (PackedColumn& column : m_columns)
        column.squeeze();
}

QVariant MemoryDataset::value(int index) const {
    if (eof() || m_recNo < 0)
        return {};
    return valueAt(m_recNo, index);
}

void MemoryDataset::moveTo(int recNo) {
    // The upper bound is recordCount(), not the last record, so that next() can reach eof. prior()
    // on the first record stays there, and last() on an empty set asks for -1 and gets 0, which is
    // eof.
    m_recNo = std::clamp(recNo, 0, recordCount());
}

} // namespace ordexa::data
