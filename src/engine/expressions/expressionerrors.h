#pragma once

#include "engine/expressions/expression.h"
#include "engine/expressions/expressionfault.h"

namespace ordexa::engine {

// An EExpressionError whose message already names its expression or script line: an outer
// evaluation (a library evaluating its arguments, a variable's own expression) passes it on
// unchanged, so the message names the innermost failing text.
class NamedExpressionError : public EExpressionError {
public:
    using EExpressionError::EExpressionError;
};

// "Expression "TEXT"", the subject of every error message about TEXT.
QString expressionSubject(const QString& expression);

// Runs `body`; every failure leaves it as a NamedExpressionError whose message starts with the
// subject of `expression` (such as: Expression "1 div 0"), which is only made when it fails.
template <typename Body> auto runNamed(const QString& expression, Body&& body) -> decltype(body()) {
    try {
        return body();
    } catch (const NamedExpressionError&) {
        throw;
    } catch (const ExpressionFault& fault) {
        throw NamedExpressionError(expressionSubject(expression) + QStringLiteral(": ") + fault.message);
    } catch (const Exception& error) {
        throw NamedExpressionError(expressionSubject(expression) + QStringLiteral(": ") + error.message());
    } catch (const std::exception& error) {
        throw NamedExpressionError(expressionSubject(expression) + QStringLiteral(": ") +
                                   QString::fromLocal8Bit(error.what()));
    }
}

} // namespace ordexa::engine
