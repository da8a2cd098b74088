/*
 * Applies one operator to values that are already evaluated, choosing the meaning from the kinds
 * of the operands. applyBinary tries text joining first for "+", then date arithmetic, then plain
 * numbers; logic and comparisons have their own helpers. Arithmetic operands pass through numeric,
 * which turns them into numbers or raises a fault naming both original operands. Nothing is kept
 * between calls.
 */
#include "engine/expressions/expressionoperators.h"

#include "engine/expressions/expression.h"
#include "engine/expressions/expressionfault.h"
#include "engine/expressions/expressionvalues.h"

#include <cmath>

namespace ordexa::engine {

namespace {

[[noreturn]] void badOperands(BinaryOperator op, const QVariant& left, const QVariant& right) {
    fail(QStringLiteral("bad operand types for \"%1\": %2 and %3")
             .arg(operatorText(op), kindName(left), kindName(right)));
}

// value is the operand to convert; left and right are passed along for the message. Booleans are
// refused before the conversion, so "true + 1" is a fault.
QVariant numeric(BinaryOperator op, const QVariant& value, const QVariant& left, const QVariant& right) {
    if (kindOf(value) == ValueKind::Boolean)
        badOperands(op, left, right);
    if (auto number = toNumeric(value))
        return *number;
    badOperands(op, left, right);
}

bool isInteger(const QVariant& value) {
    return value.typeId() == QMetaType::LongLong;
}

QVariant dateArithmetic(BinaryOperator op, const QVariant& left, const QVariant& right) {
    const bool leftDate = kindOf(left) == ValueKind::Date;
    const bool rightDate = kindOf(right) == ValueKind::Date;
    // Dates take part as day numbers, so the difference of two dates is a number of days.
    const double a = numeric(op, left, left, right).toDouble();
    const double b = numeric(op, right, left, right).toDouble();
    if (op == BinaryOperator::Subtract && leftDate && rightDate)
        return a - b;
    const QVariant& date = leftDate ? left : right;
    // The result stays a pure date only if the operand was one and both numbers are whole: day 100
    // plus 7 gives day 107 as a date, while adding 0.5 needs a time of day as well.
    const bool dateOnly = date.typeId() == QMetaType::QDate && a == std::trunc(a) && b == std::trunc(b);
    return fromDayNumber(op == BinaryOperator::Add ? a + b : a - b, dateOnly);
}

QVariant arithmetic(BinaryOperator op, const QVariant& left, const QVariant& right) {
    const QVariant a = numeric(op, left, left, right);
    const QVariant b = numeric(op, right, left, right);
    if (op == BinaryOperator::IntDivide || op == BinaryOperator::Modulo) {
        const QString what = QStringLiteral("\"%1\"").arg(operatorText(op));
        const qint64 x = toInteger(a, what);
        const qint64 y = toInteger(b, what);
        // Must come before the division, since integer division by zero is undefined in C++.
        if (y == 0)
            fail(QStringLiteral("division by zero"));
        // The smallest qint64 divided by -1 overflows, and its "%" is undefined as well, so
        // neither is carried out: the remainder is 0 and the quotient is negated as a double.
        if (y == -1) // the one quotient that does not fit
            return op == BinaryOperator::Modulo ? QVariant(qint64(0)) : QVariant(-double(x));
        // Rounds toward zero, and the remainder takes the sign of x: -7 div 2 is -3 and -7 mod 2
        // is -1.
        return op == BinaryOperator::Modulo ? x % y : x / y;
    }
    if (op == BinaryOperator::Divide) {
        if (b.toDouble() == 0)
            fail(QStringLiteral("division by zero"));
        // A double even for two integers: 7 / 2 is 3.5.
        return a.toDouble() / b.toDouble();
    }
    if (isInteger(a) && isInteger(b)) {
        qint64 result = 0;
        const qint64 x = a.toLongLong();
        const qint64 y = b.toLongLong();
        // Only "+", "-" and "*" get this far. The builtins report overflow instead of running into
        // undefined behaviour; 9223372036854775807 + 1 then falls through to the double
        // calculation below.
        const bool overflow = op == BinaryOperator::Add        ? __builtin_add_overflow(x, y, &result)
                              : op == BinaryOperator::Subtract ? __builtin_sub_overflow(x, y, &result)
                                                               : __builtin_mul_overflow(x, y, &result);
        if (!overflow)
            return result;
    }
    const double x = a.toDouble();
    const double y = b.toDouble();
    return op == BinaryOperator::Add ? x + y : op == BinaryOperator::Subtract ? x - y : x * y;
}

QVariant logical(BinaryOperator op, const QVariant& left, const QVariant& right) {
    // Two integers are combined bit by bit: 6 and 3 is 2, 6 or 3 is 7. With one integer and one
    // boolean both sides go through toBoolean.
    if (kindOf(left) == ValueKind::Integer && kindOf(right) == ValueKind::Integer) {
        const qint64 a = left.toLongLong();
        const qint64 b = right.toLongLong();
        return op == BinaryOperator::And ? (a & b) : (a | b);
    }
    const QString what = QStringLiteral("\"%1\"").arg(operatorText(op));
    const bool a = toBoolean(left, what);
    const bool b = toBoolean(right, what);
    return op == BinaryOperator::And ? (a && b) : (a || b);
}

// order is negative, zero or positive as the left value is less than, equal to or greater than the
// right one. The default branch stands for ">=", so only comparison operators may be passed.
bool comparison(BinaryOperator op, int order) {
    switch (op) {
    case BinaryOperator::Equal:
        return order == 0;
    case BinaryOperator::NotEqual:
        return order != 0;
    case BinaryOperator::Less:
        return order < 0;
    case BinaryOperator::Greater:
        return order > 0;
    case BinaryOperator::LessEqual:
        return order <= 0;
    default:
        return order >= 0;
    }
}

} // namespace

QString operatorText(BinaryOperator op) {
    // Indexed by the enum's value, so the order must match BinaryOperator; a new operator needs
    // its text at the same place.
    static const char16_t* const texts[] = {u"+",  u"-", u"*",  u"/", u"div", u"mod", u"and",
                                            u"or", u"=", u"<>", u"<", u">",   u"<=",  u">="};
    return QString::fromUtf16(texts[int(op)]);
}

QVariant applyBinary(BinaryOperator op, const QVariant& left, const QVariant& right) {
    switch (op) {
    case BinaryOperator::Add:
        // Tested before dates and numbers, so a text plus a date joins the two instead of
        // calculating.
        if (kindOf(left) == ValueKind::Text || kindOf(right) == ValueKind::Text) {
            const QString a = valueToText(left);
            const QString b = valueToText(right);
            // Checked before joining, so that a text that is too long is not built first.
            checkTextLength(a.size() + b.size());
            return a + b;
        }
        // Two nulls give null for "+" only; a null beside another operand is left to the
        // conversion in numeric.
        if (kindOf(left) == ValueKind::Null && kindOf(right) == ValueKind::Null)
            return QVariant();
        [[fallthrough]];
    case BinaryOperator::Subtract:
        if (kindOf(left) == ValueKind::Date || kindOf(right) == ValueKind::Date)
            return dateArithmetic(op, left, right);
        return arithmetic(op, left, right);
    case BinaryOperator::Multiply:
    case BinaryOperator::Divide:
    case BinaryOperator::IntDivide:
    case BinaryOperator::Modulo:
        return arithmetic(op, left, right);
    case BinaryOperator::And:
    case BinaryOperator::Or:
        return logical(op, left, right);
    default:
        return comparison(op, compareValues(left, right));
    }
}

QVariant applyUnary(UnaryOperator op, const QVariant& operand) {
    if (op == UnaryOperator::Not) {
        // Flips the bits of an integer: not 5 is -6.
        if (kindOf(operand) == ValueKind::Integer)
            return ~operand.toLongLong();
        return !toBoolean(operand, QStringLiteral("\"not\""));
    }
    // Negating null gives null, not a fault.
    if (kindOf(operand) == ValueKind::Null)
        return operand;
    const auto number = kindOf(operand) == ValueKind::Boolean ? std::nullopt : toNumeric(operand);
    if (!number)
        fail(QStringLiteral("bad operand type for \"-\": %1").arg(kindName(operand)));
    // The smallest qint64 has no positive counterpart, so it is negated as a double.
    if (number->typeId() == QMetaType::LongLong && number->toLongLong() != std::numeric_limits<qint64>::min())
        return -number->toLongLong();
    return -number->toDouble();
}

} // namespace ordexa::engine
