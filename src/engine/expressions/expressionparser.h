#pragma once

#include "engine/expressions/expressionlexer.h"
#include "engine/expressions/expressionnodes.h"

namespace ordexa::engine {

// The tokens of one source text with a reading position; shared by the expression parser and
// the script parser.
class TokenCursor {
public:
    explicit TokenCursor(const QString& source);

    const QString& source() const { return m_source; }
    const Token& peek(int ahead = 0) const;
    const Token& take();
    // Takes the symbol or throws a syntax fault saying what was expected.
    void expectSymbol(QStringView symbol);
    [[noreturn]] void unexpected(const QString& expected) const;

private:
    QString m_source;
    QList<Token> m_tokens;
    qsizetype m_index = 0;
};

// How deeply parentheses, brackets, calls and unary operators may nest; deeper input is an
// error rather than a risk to the stack.
constexpr int maxNesting = 100;

// Parses one expression from the cursor's position (a script parser continues after it).
NodePtr parseExpression(TokenCursor& cursor, int nesting = 0);

struct ParsedArguments {
    std::vector<NodePtr> nodes;
    QStringList texts; // each argument as written
};
// "(" arguments ")" at the cursor.
ParsedArguments parseArguments(TokenCursor& cursor, int nesting);
// A function call; the number of arguments is checked against a standard function's.
std::unique_ptr<CallNode> makeCall(const Token& name, ParsedArguments arguments);

// The whole text as one expression; blank text is null.
NodePtr parseExpressionText(const QString& text, int nesting = 0);

// The contents of "[...]": an expression, or a name that may hold blanks ("[Total amount]").
NodePtr parseBracketContents(const QString& contents, int nesting = 0);

} // namespace ordexa::engine
