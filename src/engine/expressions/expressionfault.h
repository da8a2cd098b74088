#pragma once

#include <QString>

namespace ordexa::engine {

// A fault inside the expression machinery before it knows which expression or script line it
// belongs to; the evaluator and the script runner turn it into an EExpressionError that names
// the expression or the line. position is the 0-based offset in the parsed text, -1 for faults
// found while evaluating.
struct ExpressionFault {
    QString message;
    qsizetype position = -1;
};

[[noreturn]] inline void fail(const QString& message, qsizetype position = -1) {
    throw ExpressionFault{message, position};
}

} // namespace ordexa::engine
