#include "data/recordsettypes.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>

namespace ordexa::data::recordset {

namespace {

// Integer types carry their smallest and largest value; the others leave the bounds at their
// defaults.
struct TypeName {
    QStringView name;
    ValueType value;
};

constexpr qint64 int64Min = std::numeric_limits<qint64>::min();
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();

const std::array typeNames = {
    TypeName{u"string", {FieldType::String}},
    TypeName{u"int", {FieldType::Integer, INT32_MIN, INT32_MAX}},
    TypeName{u"i4", {FieldType::Integer, INT32_MIN, INT32_MAX}},
    TypeName{u"i2", {FieldType::Integer, INT16_MIN, INT16_MAX}},
    TypeName{u"i1", {FieldType::Integer, INT8_MIN, INT8_MAX}},
    TypeName{u"ui1", {FieldType::Integer, 0, UINT8_MAX}},
    TypeName{u"ui2", {FieldType::Integer, 0, UINT16_MAX}},
    TypeName{u"ui4", {FieldType::LargeInt, 0, UINT32_MAX}},
    TypeName{u"i8", {FieldType::LargeInt, int64Min, int64Max}},
    // Values above the signed 64-bit range have no place in our fields and are refused.
    TypeName{u"ui8", {FieldType::LargeInt, 0, int64Max}},
    TypeName{u"float", {FieldType::Float}},
    TypeName{u"r8", {FieldType::Float}},
    TypeName{u"r4", {FieldType::Float}},
    TypeName{u"number", {FieldType::Float}},
    TypeName{u"fixed.14.4", {FieldType::Currency}},
    TypeName{u"boolean", {FieldType::Boolean}},
    TypeName{u"dateTime", {FieldType::DateTime}},
    TypeName{u"date", {FieldType::Date}},
    TypeName{u"time", {FieldType::Time}},
    TypeName{u"bin.hex", {FieldType::Binary}},
};

// The result points into the constant table and needs no release; it is null for an unknown name.
const TypeName* findTypeName(QStringView dtType) {
    for (const TypeName& entry : typeNames)
        if (entry.name.compare(dtType, Qt::CaseInsensitive) == 0)
            return &entry;
    return nullptr;
}

bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// "-12.5", "79.6900": a decimal of at most 15 digits without exponent, as its digits divided by a
// power of ten. Both are exact as doubles and IEEE division rounds correctly, as std::from_chars
// does: the same double at a fraction of the cost. nullopt for every other text.
std::optional<double> shortDecimal(QStringView text) {
    static constexpr std::array<double, 16> powersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                           1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char16_t* c = text.utf16();
    const char16_t* const end = c + text.size();
    const bool negative = c != end && *c == u'-';
    c += negative ? 1 : 0;
    quint64 digits = 0; // wraps past 19 digits, but those are refused below
    const auto takeDigits = [&] {
        const char16_t* const first = c;
        for (; c != end && isDigit(*c); ++c)
            digits = digits * 10 + quint64(*c - u'0');
        return c - first;
    };
    const qsizetype whole = takeDigits();
    qsizetype decimals = 0;
    if (c != end && *c == u'.') {
        ++c;
        decimals = takeDigits();
        if (decimals == 0)
            return std::nullopt;
    }
    if (c != end || whole + decimals == 0 || whole + decimals > 15)
        return std::nullopt;
    const double number = double(digits) / powersOfTen[size_t(decimals)];
    return negative ? -number : number;
}

// A number in the plain form rows hold, of the characters `allowed` lets through, read by
// std::from_chars without the locale machinery that makes the general way slow; nullopt for any
// other text, which then goes the general way, so both ways accept the same texts.
template <typename Number, typename Allowed>
std::optional<Number> plainNumber(QStringView text, Allowed allowed) {
    constexpr qsizetype longest = 64;
    if (text.isEmpty() || text.size() > longest)
        return std::nullopt;
    std::array<char, longest> ascii;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!allowed(c))
            return std::nullopt;
        ascii[size_t(i)] = char(c);
    }
    Number number{};
    const char* const end = ascii.data() + text.size();
    const auto [parsed, error] = std::from_chars(ascii.data(), end, number);
    if (error != std::errc() || parsed != end)
        return std::nullopt;
    return number;
}

// Digits with an optional minus; a plus or a number beyond 64 bits goes the general way.
std::optional<qint64> plainInteger(QStringView text) {
    return plainNumber<qint64>(text, [](char16_t c) { return isDigit(c) || c == u'-'; });
}

// QStringView::trimmed() without its call for the usual text, which has no blank to trim.
QStringView trimmedText(QStringView text) {
    if (!text.isEmpty() && !text.front().isSpace() && !text.back().isSpace())
        return text;
    return text.trimmed();
}

// "-12.5", "1.5E+2"; a leading plus, "inf" or a number beyond the range of a double goes the
// general way.
std::optional<double> plainDecimal(QStringView text) {
    if (const std::optional<double> number = shortDecimal(text))
        return number;
    return plainNumber<double>(text, [](char16_t c) {
        return isDigit(c) || c == u'-' || c == u'+' || c == u'.' || c == u'e' || c == u'E';
    });
}

} // namespace

std::optional<qint64> integerValue(const ValueType& type, QStringView text) {
    const QStringView trimmed = trimmedText(text);
    bool ok = true;
    const std::optional<qint64> plain = plainInteger(trimmed);
    const qint64 number = plain ? *plain : trimmed.toLongLong(&ok);
    if (!ok || (type.min != type.max && (number < type.min || number > type.max)))
        return std::nullopt;
    if (type.type == FieldType::Integer && (number < INT32_MIN || number > INT32_MAX))
        return std::nullopt;
    return number;
}

std::optional<double> decimalValue(QStringView text) {
    const QStringView trimmed = trimmedText(text);
    if (const std::optional<double> number = plainDecimal(trimmed))
        return number;
    bool ok = false;
    const double number = trimmed.toDouble(&ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

namespace {

std::optional<QVariant> parseBoolean(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // -1 is accepted as true beside 1. Other numbers, such as "2", are neither true nor false and
    // give nothing.
    if (trimmed.compare(u"true", Qt::CaseInsensitive) == 0 || trimmed == u"1" || trimmed == u"-1")
        return QVariant(true);
    if (trimmed.compare(u"false", Qt::CaseInsensitive) == 0 || trimmed == u"0")
        return QVariant(false);
    return std::nullopt;
}

// Turns Qt's invalid dates and times into an empty optional, so that 2024-02-30 is refused instead
// of stored as an invalid value.
template <typename T> std::optional<QVariant> validOrNothing(const T& value) {
    return value.isValid() ? std::optional<QVariant>(value) : std::nullopt;
}

// Keeps the clock time as written and labels it UTC: "2024-03-05T14:30:00+02:00" becomes 14:30
// UTC, not 12:30. UTC has no daylight-saving gaps that could shift a time, and a packed column can
// hold such a value as plain milliseconds.
QDateTime parseDateTime(QStringView text) {
    const QStringView trimmed = text.trimmed();
    // The form every writer uses, read without building a local date-time on the way.
    constexpr qsizetype dateLength = 10;
    // In "2024-03-05T14:30:00" the T is at index 10, the date is the ten characters before it and
    // the time starts at index 11. The size check keeps the index within the text.
    if (trimmed.size() > dateLength && trimmed[dateLength] == u'T') {
        const QDate date = QDate::fromString(trimmed.first(dateLength), Qt::ISODate);
        const QTime time = QTime::fromString(trimmed.sliced(dateLength + 1), Qt::ISODateWithMs);
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    // The rest of ISO 8601: a zone the text names, "24:00", a date alone.
    if (const QDateTime zoned = QDateTime::fromString(trimmed, Qt::ISODateWithMs); zoned.isValid())
        return QDateTime(zoned.date(), zoned.time(), Qt::UTC);
    // A date alone stands for its midnight. If this fails too, the invalid result tells the caller
    // that no form matched.
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    return date.isValid() ? QDateTime(date, QTime(0, 0), Qt::UTC) : QDateTime();
}

QString isoTime(const QTime& time) {
    // The fraction appears only when there is one: 14:30:00, but 14:30:00.250.
    return time.toString(time.msec() ? Qt::ISODateWithMs : Qt::ISODate);
}

std::optional<QVariant> parseBinary(QStringView text) {
    // Characters outside Latin-1 turn into question marks here, which the digit check then
    // refuses.
    const QByteArray hex = text.trimmed().toLatin1();
    if (hex.size() % 2 != 0)
        return std::nullopt;
    // fromHex() skips characters that are not hex digits, so without this check a damaged text
    // would yield shorter data instead of being refused. The cast is needed because isxdigit() is
    // undefined for negative char values.
    for (const char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    return QVariant(QByteArray::fromHex(hex));
}

} // namespace

ValueType valueTypeOf(QStringView dtType, QStringView dbType) {
    // ADO writes its currency type as a number with a database type beside it.
    if (dbType.compare(u"currency", Qt::CaseInsensitive) == 0)
        return {FieldType::Currency};
    // The database type was looked at first because the plain name "number" would make a currency
    // a Float. An unknown name gets the default ValueType rather than an error.
    const TypeName* entry = findTypeName(dtType);
    return entry ? entry->value : ValueType{};
}

// Several declared names share one field type, so the way back is not exact: i2 comes out as
// "int", ui4 as "i8" and r4 as "float", without their narrower ranges.
QString dtTypeOf(FieldType type) {
    switch (type) {
    case FieldType::String:
        return QStringLiteral("string");
    case FieldType::Integer:
        return QStringLiteral("int");
    case FieldType::LargeInt:
        return QStringLiteral("i8");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::Currency:
        return QStringLiteral("fixed.14.4");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::DateTime:
        return QStringLiteral("dateTime");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Time:
        return QStringLiteral("time");
    case FieldType::Binary:
        return QStringLiteral("bin.hex");
    }
    return QStringLiteral("string");
}

std::optional<QVariant> parseValue(const ValueType& type, QStringView text) {
    switch (type.type) {
    case FieldType::String:
        return QVariant(text.toString());
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const std::optional<qint64> number = integerValue(type, text);
        if (!number)
            return std::nullopt;
        return type.type == FieldType::Integer ? QVariant(int(*number)) : QVariant(qlonglong(*number));
    }
    case FieldType::Float:
    case FieldType::Currency: {
        const std::optional<double> number = decimalValue(text);
        return number ? std::optional<QVariant>(*number) : std::nullopt;
    }
    case FieldType::Boolean:
        return parseBoolean(text);
    case FieldType::DateTime:
        return validOrNothing(parseDateTime(text));
    case FieldType::Date:
        return validOrNothing(parseDateTime(text).date());
    case FieldType::Time:
        return validOrNothing(QTime::fromString(text.trimmed(), Qt::ISODateWithMs));
    case FieldType::Binary:
        return parseBinary(text);
    }
    return std::nullopt;
}

// Null is not told apart here: an invalid QVariant gives "0" as a Float and "False" as a Boolean.
QString formatValue(FieldType type, const QVariant& value) {
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency:
        // The shortest digits that read back as the same double: 0.1 gives "0.1", not a long tail
        // of digits.
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Boolean:
        // parseBoolean() ignores case and so reads these spellings back.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::DateTime: {
        // The wall-clock time without a zone, whatever zone the value was made in.
        const QDateTime dateTime = value.toDateTime();
        return dateTime.isValid() ? dateTime.date().toString(Qt::ISODate) + u'T' + isoTime(dateTime.time())
                                  : QString();
    }
    case FieldType::Date:
        return value.toDate().toString(Qt::ISODate);
    case FieldType::Time:
        return isoTime(value.toTime());
    case FieldType::Binary:
        return QString::fromLatin1(value.toByteArray().toHex());
    // Strings and both integer types need no special form.
    default:
        return value.toString();
    }
}

} // namespace ordexa::data::recordset
