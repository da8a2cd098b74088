#include "engine/expressions/expressionvalues.h"

#include "engine/expressions/expression.h"
#include "engine/expressions/expressionfault.h"
#include "support/formatsettings.h"

#include <QDateTime>
#include <cmath>
#include <iterator>

namespace ordexa::engine {

namespace {

const QDate dayZero(1899, 12, 30);
constexpr double msecsPerDay = 86400000.0;

// Tries qint64 first so that whole numbers stay exact: "12" gives the integer 12, "1,5" the double
// 1.5. Digits too many for qint64 also go on to the double conversion.
std::optional<QVariant> numberFromText(const QString& text) {
    bool isInteger = false;
    const qint64 integer = text.trimmed().toLongLong(&isInteger);
    if (isInteger)
        return QVariant(integer);
    try {
        return QVariant(strToFloatEitherSeparator(text));
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// QString::number(value) for the integers a report prints most, without the general conversion.
QString integerText(const QVariant& value) {
    // The raw reads below are valid only because the type id was matched first; other integer
    // types take the general conversion.
    qint64 number = 0;
    if (value.typeId() == QMetaType::Int)
        number = *static_cast<const int*>(value.constData());
    else if (value.typeId() == QMetaType::LongLong)
        number = *static_cast<const qlonglong*>(value.constData());
    else
        return QString::number(value.toLongLong());
    char16_t digits[20]; // 19 digits and the sign
    char16_t* const end = std::end(digits);
    char16_t* first = end;
    // Negating as unsigned also works for the lowest qint64, whose magnitude 9223372036854775808
    // has no signed counterpart.
    quint64 magnitude = number < 0 ? 0 - quint64(number) : quint64(number);
    // Fills the buffer from its end: -42 writes 2, then 4, then the sign. The body runs once even
    // for zero, which gives "0".
    do {
        *--first = char16_t(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (number < 0)
        *--first = u'-';
    return QString(reinterpret_cast<const QChar*>(first), end - first);
}

} // namespace

// Goes by the stored type. Only the default branch asks isNull, so a null variant of an integer
// type still counts as Integer; types not listed here count as Text.
ValueKind kindOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return ValueKind::Null;
    case QMetaType::Bool:
        return ValueKind::Boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return ValueKind::Integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Float;
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
        return ValueKind::Date;
    default:
        return value.isNull() ? ValueKind::Null : ValueKind::Text;
    }
}

QString kindName(const QVariant& value) {
    switch (kindOf(value)) {
    case ValueKind::Null:
        return QStringLiteral("null");
    case ValueKind::Boolean:
        return QStringLiteral("Boolean ") + valueToText(value);
    case ValueKind::Integer:
    case ValueKind::Float:
        return QStringLiteral("number ") + valueToText(value);
    case ValueKind::Date:
        return QStringLiteral("date ") + valueToText(value);
    case ValueKind::Text:
        break;
    }
    return QStringLiteral("text '%1'").arg(value.toString());
}

// Noon on 1 January 1900 gives 2.5, and a time alone just its fraction, 0.5. Before day zero the
// fraction still counts forward: 29 December 1899, 18:00 is -1 + 0.75 = -0.25.
double toDayNumber(const QVariant& dateValue) {
    switch (dateValue.typeId()) {
    case QMetaType::QDate:
        return double(dayZero.daysTo(dateValue.toDate()));
    case QMetaType::QTime:
        return dateValue.toTime().msecsSinceStartOfDay() / msecsPerDay;
    default: {
        const QDateTime moment = dateValue.toDateTime();
        return double(dayZero.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / msecsPerDay;
    }
    }
}

QVariant fromDayNumber(double days, bool asDateOnly) {
    // Refuses NaN and infinities, and keeps the conversion to qint64 below within range.
    if (!std::isfinite(days) || std::fabs(days) > 1e8)
        fail(QStringLiteral("date out of range"));
    // floor, not truncation, undoes toDayNumber for negative days: -0.25 splits into day -1 and
    // 0.75, which is 18:00.
    const double whole = std::floor(days);
    const QDate date = dayZero.addDays(qint64(whole));
    // asDateOnly holds only for whole days; with a fraction the result is a QDateTime, so the time
    // is not lost.
    if (asDateOnly && whole == days)
        return date;
    // Rounding can reach a full 86400000 milliseconds; adding them to midnight carries into the
    // next day, where a QTime could not hold them.
    const int msecs = int(std::llround((days - whole) * msecsPerDay));
    return QDateTime(date, QTime(0, 0)).addMSecs(msecs);
}

// A result is either a qint64 or a double, and callers tell them apart by the LongLong type id. A
// Boolean has no number.
std::optional<QVariant> toNumeric(const QVariant& value) {
    switch (kindOf(value)) {
    case ValueKind::Null:
        return QVariant(qint64(0));
    case ValueKind::Integer:
        return QVariant(value.toLongLong());
    case ValueKind::Float:
        return QVariant(value.toDouble());
    case ValueKind::Date:
        return QVariant(toDayNumber(value));
    case ValueKind::Text:
        return numberFromText(value.toString());
    case ValueKind::Boolean:
        break;
    }
    return std::nullopt;
}

double toDouble(const QVariant& value, const QString& what) {
    if (const auto number = toNumeric(value))
        return number->toDouble();
    fail(QStringLiteral("%1 needs a number, not %2").arg(what, kindName(value)));
}

qint64 toInteger(const QVariant& value, const QString& what) {
    if (const auto number = toNumeric(value)) {
        if (number->typeId() == QMetaType::LongLong)
            return number->toLongLong();
        const double real = number->toDouble();
        // The limit lies below 2^63, about 9.223e18, so the cast cannot overflow. NaN fails the
        // first test and infinity the second. 3.0 passes as 3, 2.5 is a fault.
        if (real == std::trunc(real) && std::fabs(real) < 9.2e18)
            return qint64(real);
    }
    fail(QStringLiteral("%1 needs a whole number, not %2").arg(what, kindName(value)));
}

bool toBoolean(const QVariant& value, const QString& what) {
    switch (kindOf(value)) {
    case ValueKind::Boolean:
        return value.toBool();
    case ValueKind::Null:
        return false;
    case ValueKind::Integer:
        return value.toLongLong() != 0;
    // Floats and dates get no rule of their own: they reach the text tests and fail, so 1 is true
    // but 1.0 is a fault.
    default:
        break;
    }
    if (value.toString().compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (value.toString().compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    fail(QStringLiteral("%1 needs a Boolean, not %2").arg(what, kindName(value)));
}

int compareValues(const QVariant& left, const QVariant& right) {
    const ValueKind leftKind = kindOf(left);
    const ValueKind rightKind = kindOf(right);
    auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    if (leftKind == ValueKind::Null && rightKind == ValueKind::Null)
        return 0;
    // One Boolean side makes both Boolean: null equals False, and a text other than true or false
    // is a fault.
    if (leftKind == ValueKind::Boolean || rightKind == ValueKind::Boolean)
        return sign(toBoolean(left, QStringLiteral("comparing")),
                    toBoolean(right, QStringLiteral("comparing")));
    const bool leftText = leftKind == ValueKind::Text || leftKind == ValueKind::Null;
    const bool rightText = rightKind == ValueKind::Text || rightKind == ValueKind::Null;
    // Two texts compare as texts even when both read as numbers: "10" sorts before "9", while "10"
    // against the number 9 is greater. Null sides with text here, but against a number it goes on
    // and counts as 0.
    if (leftText && rightText)
        return sign(QString::compare(valueToText(left), valueToText(right), Qt::CaseSensitive), 0);
    const auto leftNumber = toNumeric(left);
    const auto rightNumber = toNumeric(right);
    // A text that is no number, such as "abc" against 5, is compared with the other side's text,
    // "5".
    if (!leftNumber || !rightNumber)
        return sign(QString::compare(valueToText(left), valueToText(right), Qt::CaseSensitive), 0);
    // Integers are compared without going through double, which cannot tell 9007199254740993 from
    // 9007199254740992.
    if (leftNumber->typeId() == QMetaType::LongLong && rightNumber->typeId() == QMetaType::LongLong)
        return sign(leftNumber->toLongLong(), rightNumber->toLongLong());
    return sign(leftNumber->toDouble(), rightNumber->toDouble());
}

QString valueToText(const QVariant& value) {
    // Most values shown are strings already: shared, without asking their kind or converting.
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    switch (kindOf(value)) {
    case ValueKind::Null:
        return QString();
    case ValueKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case ValueKind::Integer:
        return integerText(value);
    case ValueKind::Float:
        return floatToStr(value.toDouble());
    case ValueKind::Date:
        break;
    case ValueKind::Text:
        return value.toString();
    }
    if (value.typeId() == QMetaType::QDate)
        return formatShortDate(value.toDate());
    if (value.typeId() == QMetaType::QTime)
        return formatLongTime(value.toTime());
    const QDateTime moment = value.toDateTime();
    // A moment at exactly midnight shows as its date alone, like a plain QDate.
    if (moment.time() == QTime(0, 0))
        return formatShortDate(moment.date());
    return formatShortDate(moment.date()) + u' ' + formatLongTime(moment.time());
}

// A length equal to maxTextLength still passes. Taking a length instead of a text lets a caller
// check before building it.
void checkTextLength(qsizetype length) {
    if (length > maxTextLength)
        fail(QStringLiteral("the text would be longer than %1 characters").arg(maxTextLength));
}

} // namespace ordexa::engine
