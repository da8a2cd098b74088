/*
 * Cuts memo text into plain and bracketed pieces, then parses the bracketed ones in order, so a
 * bad expression stops the parse with a message that names it.
 */
#include "engine/expressions/memotext.h"

#include "engine/expressions/expressionerrors.h"
#include "engine/expressions/expressionparser.h"

namespace ordexa::engine {

QString expressionSubject(const QString& expression) {
    constexpr qsizetype shown = 200;
    // Exactly 200 characters stay whole; 201 become the first 200 plus "...".
    const QString text =
        expression.size() > shown ? expression.left(shown) + QStringLiteral("...") : expression;
    return QStringLiteral("Expression \"%1\"").arg(text);
}

NodePtr parseNamed(const QString& expression, bool bracketContents) {
    return runNamed(expression, [&] {
        try {
            return bracketContents ? parseBracketContents(expression) : parseExpressionText(expression);
        } catch (const ExpressionFault& fault) {
            // Fault positions count from 0, so a fault at the first character is reported as
            // position 1.
            fail(
                QStringLiteral("syntax error at position %1: %2").arg(fault.position + 1).arg(fault.message));
        }
    });
}

MemoText MemoText::split(const QString& text) {
    MemoText memo;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        // A missing "[" and an unclosed one both give -1, which makes the rest plain: "Total [n]
        // [x" becomes "Total ", the expression "n" and " [x".
        const qsizetype close = open < 0 ? -1 : findClosingBracket(text, open);
        if (close < 0) {
            memo.parts.push_back({text.mid(pos), false, nullptr});
            break;
        }
        // Adjacent expressions such as "[a][b]" get no empty plain part between them.
        if (open > pos)
            memo.parts.push_back({text.mid(pos, open - pos), false, nullptr});
        memo.parts.push_back({text.mid(open + 1, close - open - 1), true, nullptr});
        pos = close + 1;
    }
    return memo;
}

MemoText MemoText::parse(const QString& text) {
    MemoText memo = split(text);
    for (Part& part : memo.parts) {
        if (part.isExpression)
            part.node = parseNamed(part.text, true);
    }
    return memo;
}

} // namespace ordexa::engine
