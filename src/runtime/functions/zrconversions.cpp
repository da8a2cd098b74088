/*
 * Turns argument texts and expression values into numbers and dates for the report functions. Bad
 * input comes back either as an empty optional, for callers that have their own answer to it, or
 * as an EConvertError that carries the text.
 */
#include "runtime/functions/zrconversions.h"

#include "engine/expressions/expression.h"
#include "support/exceptions.h"
#include "support/formatsettings.h"

namespace ordexa::design {

std::optional<qint64> parseInt64(const QString& text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

int parseInteger(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

double numberOf(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return value.toDouble();
    // Any other type takes the way through its text, so whether it counts as a number depends on
    // how valueToText writes it.
    default:
        return strToFloat(engine::valueToText(value));
    }
}

QString dateToYmd(const QString& dateText) {
    const auto date = tryParseShortDate(dateText);
    if (!date)
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(dateText));
    return date->toString(QStringLiteral("yyyyMMdd"));
}

// "20240229" splits into 2024, 2 and 29. "20230229" passes the part checks too, but QDate finds no
// such day. A text that is too short leaves an empty part, which fails as a number.
std::optional<QDate> ymdToDate(const QString& ymd) {
    auto part = [&ymd](qsizetype from, qsizetype length) -> std::optional<int> {
        bool ok = false;
        const int value = ymd.mid(from, length).toInt(&ok, 10);
        return ok && value >= 0 && value <= 65535 ? std::optional<int>(value) : std::nullopt;
    };
    const auto year = part(0, 4);
    const auto month = part(4, 2);
    const auto day = part(6, 2);
    // Years run from 1 to 9999, as in the day numbers that dates are kept in.
    if (!year || !month || !day || *year < 1 || *year > 9999)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace ordexa::design
