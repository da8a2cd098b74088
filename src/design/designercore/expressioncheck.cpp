/*
 * Runs the engine's parsers only to see whether they throw, and turns what they throw into a
 * SyntaxProblem. A single expression is checked as it stands; a memo is split into parts and
 * checked up to its first problem.
 */
#include "design/designercore/expressioncheck.h"

#include "engine/expressions/expressionfault.h"
#include "engine/expressions/expressionparser.h"
#include "engine/expressions/memotext.h"

namespace ordexa::designer {

namespace {

template <typename Parse> std::optional<SyntaxProblem> problemOf(Parse&& parse, qsizetype offset) {
    try {
        parse();
    } catch (const engine::ExpressionFault& fault) {
        // A negative position stays -1 and is not shifted. Others move by `offset`, and the
        // message counts from 1.
        const qsizetype position = fault.position < 0 ? -1 : fault.position + offset;
        return SyntaxProblem{
            position,
            position < 0
                ? fault.message
                : QStringLiteral("syntax error at position %1: %2").arg(position + 1).arg(fault.message)};
    } catch (const Exception& error) {
        return SyntaxProblem{-1, error.message()};
    }
    return std::nullopt;
}

} // namespace

std::optional<SyntaxProblem> expressionProblem(const QString& expression) {
    return problemOf([&] { engine::parseExpressionText(expression); }, 0);
}

std::optional<SyntaxProblem> memoTextProblem(const QString& text) {
    // The parts cover the text from start to end, an expression with its two brackets.
    qsizetype offset = 0;
    for (const engine::MemoText::Part& part : engine::MemoText::split(text).parts) {
        if (part.isExpression) {
            // The extra 1 skips the opening bracket: in ab[x+] the contents start at 3, so a fault
            // at 2 inside them is reported as position 5.
            if (auto problem = problemOf([&] { engine::parseBracketContents(part.text); }, offset + 1))
                return problem;
            offset += part.text.size() + 2;
        } else {
            offset += part.text.size();
        }
    }
    return std::nullopt;
}

} // namespace ordexa::designer
