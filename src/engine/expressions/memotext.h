#pragma once

#include "engine/expressions/expressionnodes.h"

namespace ordexa::engine {

// A memo's text cut into plain text and [expressions]. Brackets nest and quoted texts inside
// an expression may hold brackets; a "[" that nothing closes is plain text.
struct MemoText {
    struct Part {
        QString text; // plain text, or the expression between the brackets
        bool isExpression = false;
        std::shared_ptr<Node> node; // the parsed expression (parse only)
    };
    std::vector<Part> parts;

    static MemoText split(const QString& text);
    // split, with every expression parsed; throws NamedExpressionError naming the first
    // expression that does not parse.
    static MemoText parse(const QString& text);
};

// The expression text with its parse fault turned into a syntax error message.
NodePtr parseNamed(const QString& expression, bool bracketContents);

} // namespace ordexa::engine
