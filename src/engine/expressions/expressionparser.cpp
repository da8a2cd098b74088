/*
 * Parses tokens into a tree of nodes by recursive descent, with one method for each precedence
 * level from "or" down to single operands. An operand in parentheses, brackets or an argument list
 * starts again at the top. Each method leaves the cursor on the first token it did not use, and
 * its caller decides whether that token may follow. The nesting depth is handed to every inner
 * parser, so one limit covers the whole text. Aggregates keep their argument as text, other calls
 * as both nodes and text.
 */
#include "engine/expressions/expressionparser.h"

#include "engine/expressions/expressionfault.h"
#include "engine/expressions/standardfunctions.h"

namespace ordexa::engine {

namespace {

QString describe(const Token& token) {
    switch (token.kind) {
    case TokenKind::End:
        return QStringLiteral("the end");
    case TokenKind::String:
        return QStringLiteral("'%1'").arg(token.text);
    case TokenKind::QuotedName:
        return QStringLiteral("\"%1\"").arg(token.text);
    case TokenKind::Bracket:
        return QStringLiteral("[%1]").arg(token.text);
    default:
        return QStringLiteral("\"%1\"").arg(token.text);
    }
}

class Parser {
public:
    // nesting is the depth already reached by the enclosing parsers; starting inner ones at 0
    // would let brackets get round the limit.
    Parser(TokenCursor& cursor, int nesting) : m_cursor(cursor), m_nesting(nesting) {}

    NodePtr expression() { return orChain(); }

private:
    // Counts one level of recursion for as long as it lives, so that deeply nested input ends in a
    // fault and not in a stack overflow. Each path on which a method can reach itself again has to
    // create one.
    class Nested {
    public:
        explicit Nested(Parser& parser) : m_parser(parser) {
            // When this throws, the destructor does not run and the count stays raised. That does
            // not matter, because a Parser is not used again after a fault.
            if (++m_parser.m_nesting > maxNesting)
                fail(QStringLiteral("nested too deeply"), m_parser.m_cursor.peek().position);
        }
        ~Nested() { --m_parser.m_nesting; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& m_parser;
    };

    using Level = NodePtr (Parser::*)();

    std::optional<BinaryOperator>
    operatorAt(std::initializer_list<std::pair<QStringView, BinaryOperator>> ops) const {
        const Token& token = m_cursor.peek();
        for (const auto& [text, op] : ops) {
            // Accepts symbols and words alike, so one table can hold both "*" and "div". Words
            // match in any case, and only as Name tokens, so the text 'div' is no operator.
            if (token.isSymbol(text) || token.isKeyword(text))
                return op;
        }
        return std::nullopt;
    }

    // Reads operands of the next tighter level for as long as an operator of this level follows.
    // "a - b - c" becomes the first operand a with the links (-, b) and (-, c), which are
    // evaluated from the left as (a - b) - c.
    NodePtr chain(Level operand, std::initializer_list<std::pair<QStringView, BinaryOperator>> ops) {
        NodePtr first = (this->*operand)();
        std::vector<ChainNode::Link> links;
        while (const auto op = operatorAt(ops)) {
            m_cursor.take();
            links.push_back({*op, (this->*operand)()});
        }
        // A lone operand is returned as it is, otherwise every literal would be wrapped once per
        // level.
        if (links.empty())
            return first;
        return std::make_unique<ChainNode>(std::move(first), std::move(links));
    }

    NodePtr orChain() { return chain(&Parser::andChain, {{u"or", BinaryOperator::Or}}); }
    NodePtr andChain() { return chain(&Parser::negation, {{u"and", BinaryOperator::And}}); }

    NodePtr negation() {
        // "not" binds looser than comparisons and tighter than "and": "not a = b and c" means (not
        // (a = b)) and c.
        if (!m_cursor.peek().isKeyword(u"not"))
            return comparison();
        m_cursor.take();
        Nested nested(*this);
        return std::make_unique<UnaryNode>(UnaryOperator::Not, negation());
    }

    NodePtr comparison() {
        // Comparisons can be chained, and the result of one is the left side of the next: "a = b =
        // c" compares a = b with c.
        return chain(&Parser::additive, {{u"=", BinaryOperator::Equal},
                                         {u"<>", BinaryOperator::NotEqual},
                                         {u"<=", BinaryOperator::LessEqual},
                                         {u">=", BinaryOperator::GreaterEqual},
                                         {u"<", BinaryOperator::Less},
                                         {u">", BinaryOperator::Greater}});
    }

    NodePtr additive() {
        return chain(&Parser::multiplicative,
                     {{u"+", BinaryOperator::Add}, {u"-", BinaryOperator::Subtract}});
    }

    NodePtr multiplicative() {
        return chain(&Parser::unary, {{u"*", BinaryOperator::Multiply},
                                      {u"/", BinaryOperator::Divide},
                                      {u"div", BinaryOperator::IntDivide},
                                      {u"mod", BinaryOperator::Modulo}});
    }

    NodePtr unary() {
        const Token& token = m_cursor.peek();
        // Signs bind tighter than "*", and since each operand is read here, "a * -b" needs no
        // parentheses.
        if (!token.isSymbol(u"-") && !token.isSymbol(u"+"))
            return primary();
        const bool negate = m_cursor.take().isSymbol(u"-");
        Nested nested(*this);
        NodePtr operand = unary();
        // A plus sign leaves no node behind, so its operand's type is not checked.
        return negate ? std::make_unique<UnaryNode>(UnaryOperator::Negate, std::move(operand))
                      : std::move(operand);
    }

    NodePtr primary() {
        const Token token = m_cursor.take();
        switch (token.kind) {
        case TokenKind::Integer:
            // Cannot fail, because the lexer marks a number as Integer only if it fits a qint64.
            return std::make_unique<LiteralNode>(token.text.toLongLong());
        case TokenKind::Float:
            return std::make_unique<LiteralNode>(token.text.toDouble());
        case TokenKind::String:
            return std::make_unique<LiteralNode>(token.text);
        case TokenKind::Bracket:
            return bracket(token);
        case TokenKind::QuotedName:
            return path(token);
        case TokenKind::Name:
            return name(token);
        case TokenKind::Symbol:
            if (token.isSymbol(u"(")) {
                Nested nested(*this);
                // Parentheses get no node of their own; the shape of the tree keeps the grouping.
                NodePtr inner = expression();
                m_cursor.expectSymbol(u")");
                return inner;
            }
            fail(QStringLiteral("an operand is missing before %1").arg(describe(token)), token.position);
        case TokenKind::End:
            fail(QStringLiteral("an operand is missing"), token.position);
        }
        fail(QStringLiteral("unexpected %1").arg(describe(token)), token.position);
    }

    // Parses what a bracket token holds; a fault's position points into the whole text.
    template <typename Parse> NodePtr inside(const Token& token, Parse parse) {
        Nested nested(*this);
        try {
            return parse();
        } catch (ExpressionFault& fault) {
            // The contents start one character after the "[". In "a + [b *]" the missing operand
            // is found at 3 within the contents and the bracket is at 4, so the fault is reported
            // at 3 + 4 + 1 = 8. With nested brackets each level adds its own offset; -1 stays as
            // it is.
            if (fault.position >= 0)
                fault.position += token.position + 1;
            throw;
        }
    }

    NodePtr bracket(const Token& token) {
        return inside(token, [&] { return parseBracketContents(token.text, m_nesting); });
    }

    NodePtr name(const Token& token) {
        // Tested before the reserved words, so a word such as IF followed by "(" is read as a
        // function call.
        if (m_cursor.peek().isSymbol(u"("))
            return call(token);
        if (m_cursor.peek().isSymbol(u"."))
            return path(token);
        if (token.isKeyword(u"true") || token.isKeyword(u"false"))
            return std::make_unique<LiteralNode>(token.isKeyword(u"true"));
        if (isReservedWord(token.text))
            fail(QStringLiteral("unexpected %1").arg(describe(token)), token.position);
        return std::make_unique<NameNode>(token.text);
    }

    NodePtr path(const Token& first) {
        if (!m_cursor.peek().isSymbol(u"."))
            fail(QStringLiteral("a quoted name must be a field: Dataset.\"Field\""), first.position);
        QStringList parts;
        bool quotedField = false;
        // A quoted field ends the path. Anything after it is left to the caller.
        while (m_cursor.peek().isSymbol(u".") && !quotedField) {
            m_cursor.take();
            const Token part = m_cursor.take();
            quotedField = part.kind == TokenKind::QuotedName;
            if (part.kind != TokenKind::Name && !quotedField)
                fail(QStringLiteral("a name is missing after \".\""), part.position);
            // A quoted name may only come directly after the first name: A."C" is accepted,
            // A.B."C" is not.
            if (quotedField && !parts.isEmpty())
                fail(QStringLiteral("a field name must follow the data set's name"), part.position);
            parts.append(part.text);
        }
        if (!quotedField && m_cursor.peek().kind == TokenKind::Bracket)
            return index(first.text, parts.join(u'.'));
        return std::make_unique<PathNode>(first.text, parts.join(u'.'), quotedField);
    }

    // Object.Property[index]: the brackets hold an expression, such as a field's name as a text.
    NodePtr index(const QString& object, const QString& path) {
        const Token token = m_cursor.take();
        // Needed because parseExpressionText would accept empty text as a null value.
        if (token.text.trimmed().isEmpty())
            fail(QStringLiteral("an index is missing between the brackets"), token.position);
        // Unlike plain brackets, an index is not retried as a name when it does not parse.
        return std::make_unique<IndexNode>(
            object, path, inside(token, [&] { return parseExpressionText(token.text, m_nesting); }));
    }

    NodePtr call(const Token& nameToken) {
        Nested nested(*this);
        const QString upper = nameToken.text.toUpper();
        // Aggregates are recognised first, so no standard or library function of the same name is
        // reached.
        if (isAggregateFunction(upper))
            return aggregate(nameToken, upper);
        return makeCall(nameToken, parseArguments(m_cursor, m_nesting));
    }

    // A data band's name written as a name or as a text, as the last argument of an aggregate.
    bool bandNameFollows() const {
        const Token& token = m_cursor.peek();
        // Looks one token further for the ")", so that "Master)" is taken as a band but the start
        // of "Master + 1)" is not.
        return (token.kind == TokenKind::Name || token.kind == TokenKind::String) &&
               m_cursor.peek(1).isSymbol(u")");
    }

    NodePtr aggregate(const Token& nameToken, const QString& upper) {
        AggregateCall call;
        call.function = upper;
        m_cursor.expectSymbol(u"(");
        const bool countsRecords = upper == u"COUNT";
        if (countsRecords && m_cursor.peek().isSymbol(u")")) {
            m_cursor.take();
            return std::make_unique<AggregateNode>(call);
        }
        // For COUNT a single name is a band, while in SUM(x) the x is an expression.
        if (countsRecords && bandNameFollows()) {
            call.band = m_cursor.take().text;
        } else {
            const qsizetype start = m_cursor.peek().position;
            // Parsed only to check it and to find where it ends; the node is dropped. In "SUM(Qty
            // * Price, Master)" it starts at 4 and the comma is at 15, so the 11 characters "Qty *
            // Price" become the argument and Master the band.
            expression();
            call.argument = m_cursor.source().mid(start, m_cursor.peek().position - start).trimmed();
            if (m_cursor.peek().isSymbol(u",")) {
                m_cursor.take();
                if (!bandNameFollows())
                    fail(QStringLiteral("%1 expects a data band's name as its second argument").arg(upper),
                         m_cursor.peek().position);
                call.band = m_cursor.take().text;
            }
        }
        if (!m_cursor.peek().isSymbol(u")"))
            fail(QStringLiteral("%1 takes an expression and a data band's name").arg(nameToken.text),
                 m_cursor.peek().position);
        m_cursor.take();
        return std::make_unique<AggregateNode>(call);
    }

    TokenCursor& m_cursor;
    int m_nesting;
};

// Tells whether contents that failed to parse may still be a name. Blanks, dots, slashes and minus
// signs are allowed, but not the other operators, quotes or brackets.
bool looksLikeName(const QString& text) {
    for (QChar c : text) {
        if (QStringView(u"()'\"[],+*=<>;:{}").contains(c))
            return false;
    }
    return true;
}

} // namespace

// The tokens are read from the member, so m_source has to be declared before m_tokens in the
// class.
TokenCursor::TokenCursor(const QString& source) : m_source(source), m_tokens(tokenize(m_source)) {}

const Token& TokenCursor::peek(int ahead) const {
    // Looking past the end gives the End token, so callers can look ahead without checking.
    return m_tokens[std::min(m_index + ahead, m_tokens.size() - 1)];
}

const Token& TokenCursor::take() {
    const Token& token = peek();
    // End is never passed: taking it again returns it again. The reference points into the token
    // list and is good only while the cursor exists.
    if (m_index < m_tokens.size() - 1)
        ++m_index;
    return token;
}

void TokenCursor::expectSymbol(QStringView symbol) {
    if (!peek().isSymbol(symbol))
        unexpected(QStringLiteral("\"%1\"").arg(symbol));
    take();
}

void TokenCursor::unexpected(const QString& expected) const {
    fail(QStringLiteral("%1 expected but %2 found").arg(expected, describe(peek())), peek().position);
}

NodePtr parseExpression(TokenCursor& cursor, int nesting) {
    // Does not check what follows the expression; that is up to the caller, such as a "," or ")"
    // in an argument list.
    return Parser(cursor, nesting).expression();
}

ParsedArguments parseArguments(TokenCursor& cursor, int nesting) {
    ParsedArguments result;
    cursor.expectSymbol(u"(");
    if (cursor.peek().isSymbol(u")")) {
        cursor.take();
        return result;
    }
    for (;;) {
        const qsizetype start = cursor.peek().position;
        result.nodes.push_back(parseExpression(cursor, nesting));
        // Cuts the argument from the source up to the next token: "f(a + 1, b)" gives "a + 1" and
        // "b". Both lists grow together, so a text and its node share an index.
        result.texts.append(cursor.source().mid(start, cursor.peek().position - start).trimmed());
        if (!cursor.peek().isSymbol(u","))
            break;
        // Another expression must follow a comma, so "f(a,)" is a fault.
        cursor.take();
    }
    cursor.expectSymbol(u")");
    return result;
}

std::unique_ptr<CallNode> makeCall(const Token& name, ParsedArguments arguments) {
    const int count = int(arguments.nodes.size());
    const StandardFunction* standard = findStandardFunction(name.text);
    // Checked while parsing, so a wrong number of arguments is reported at the function's name
    // even if the call would never be evaluated.
    if (standard && (count < standard->minArguments || count > standard->maxArguments)) {
        const QString expected =
            standard->minArguments == standard->maxArguments
                ? QString::number(standard->minArguments)
                : QStringLiteral("%1 to %2").arg(standard->minArguments).arg(standard->maxArguments);
        fail(QStringLiteral("%1 takes %2 argument(s), not %3").arg(name.text.toUpper(), expected).arg(count),
             name.position);
    }
    // A name that is not a standard function is no fault here, since a library may still register
    // it; only the number of its arguments is limited.
    if (!standard && count > 3)
        fail(QStringLiteral("%1 takes at most 3 arguments").arg(name.text), name.position);
    return std::make_unique<CallNode>(name.text, standard, std::move(arguments.nodes),
                                      std::move(arguments.texts));
}

NodePtr parseExpressionText(const QString& text, int nesting) {
    TokenCursor cursor(text);
    // Text that is empty or holds only blanks and comments evaluates to null.
    if (cursor.peek().kind == TokenKind::End)
        return std::make_unique<LiteralNode>(QVariant());
    NodePtr node = parseExpression(cursor, nesting);
    // Without this check "a b" would be accepted and the b silently dropped.
    if (cursor.peek().kind != TokenKind::End)
        cursor.unexpected(QStringLiteral("an operator or the end"));
    return node;
}

NodePtr parseBracketContents(const QString& contents, int nesting) {
    try {
        if (contents.trimmed().isEmpty())
            fail(QStringLiteral("empty brackets"), 0);
        // An expression is tried first, so [Net-Total] is a subtraction. [Order Total] does not
        // parse, has no character that rules out a name, and so becomes the variable "Order
        // Total".
        return parseExpressionText(contents, nesting);
    } catch (const ExpressionFault&) {
        // Blank contents pass looksLikeName, so they are tested separately to keep the "empty
        // brackets" fault. [a +] is reported too, because of its "+".
        if (!looksLikeName(contents) || contents.trimmed().isEmpty())
            throw;
        return std::make_unique<NameNode>(contents.trimmed());
    }
}

} // namespace ordexa::engine
