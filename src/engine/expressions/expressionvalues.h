#pragma once

#include <QVariant>
#include <optional>

namespace ordexa::engine {

// How the expression language sees a QVariant.
enum class ValueKind { Null, Boolean, Integer, Float, Text, Date };

ValueKind kindOf(const QVariant& value);
QString kindName(const QVariant& value); // for messages: "text 'abc'", "number 5", ...

// Dates as the day count since 30 December 1899 with the time as fraction, so that they add,
// subtract and compare like numbers.
double toDayNumber(const QVariant& dateValue);
QVariant fromDayNumber(double days, bool asDateOnly);

// The number a value stands for: numbers, null as 0, texts that read as numbers (either
// decimal separator), dates as day numbers; nullopt otherwise.
std::optional<QVariant> toNumeric(const QVariant& value);
// toNumeric as double; ExpressionFault naming `what` when the value is no number.
double toDouble(const QVariant& value, const QString& what);
qint64 toInteger(const QVariant& value, const QString& what); // whole numbers only
bool toBoolean(const QVariant& value, const QString& what);

// ExpressionFault when a text of that many characters would be longer than maxTextLength.
void checkTextLength(qsizetype length);

// <0, 0, >0. Texts compare case-sensitively, null as empty text or 0.
int compareValues(const QVariant& left, const QVariant& right);

} // namespace ordexa::engine
