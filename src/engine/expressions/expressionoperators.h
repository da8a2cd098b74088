#pragma once

#include <QVariant>

namespace ordexa::engine {

enum class BinaryOperator {
    Add,
    Subtract,
    Multiply,
    Divide,
    IntDivide,
    Modulo,
    And,
    Or,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessEqual,
    GreaterEqual
};
enum class UnaryOperator { Negate, Not };

QString operatorText(BinaryOperator op);

// Integers stay qint64 while both operands are integers and the result fits (except "/"),
// otherwise the arithmetic is double. "+" joins texts when either side is a text. Throws
// ExpressionFault for operands that do not fit the operator and for division by zero.
QVariant applyBinary(BinaryOperator op, const QVariant& left, const QVariant& right);
QVariant applyUnary(UnaryOperator op, const QVariant& operand);

} // namespace ordexa::engine
