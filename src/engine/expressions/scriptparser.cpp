/*
 * Turns script source into a tree of statements by recursive descent over one shared token cursor.
 * A statement list calls the statement parser between semicolons, and that calls back into lists
 * and branches, while conditions, values and arguments go to the expression parser on the same
 * cursor. Each routine leaves the cursor on the first token it does not own, and its caller
 * decides whether that token may stand there. Syntax faults unwind to the entry function, which
 * turns their position into a line number.
 */
#include "engine/expressions/scriptparser.h"

#include "engine/expressions/expressionfault.h"
#include "engine/expressions/expressionparser.h"

namespace ordexa::engine {

namespace {

class ScriptParser {
public:
    explicit ScriptParser(TokenCursor& cursor) : m_cursor(cursor) {}

    // The list also stops at a stray "end" without complaint, so the check for the end of input
    // here is what rejects a script with one "end" too many.
    StatementPtr script() {
        StatementPtr body = statementList(1);
        if (m_cursor.peek().isSymbol(u".")) // "end." closes a program in Pascal
            m_cursor.take();
        if (m_cursor.peek().kind != TokenKind::End)
            m_cursor.unexpected(QStringLiteral("\";\""));
        return body;
    }

    // Lines count from 1: in "a;\nb" the "b" is at position 3, one line break comes before it, and
    // the result is 2.
    int lineAt(qsizetype position) const {
        return int(QStringView(m_cursor.source()).left(position).count(u'\n')) + 1;
    }

private:
    // Counts statement depth for the lifetime of a scope, so every return path of statement()
    // lowers it again. The limit keeps deeply nested source from exhausting the call stack, since
    // each level is a recursive call. Copying is barred because a copy would lower the count
    // twice.
    class Nested {
    public:
        explicit Nested(ScriptParser& parser) : m_parser(parser) {
            if (++m_parser.m_nesting > maxNesting)
                fail(QStringLiteral("statements nested too deeply"), m_parser.m_cursor.peek().position);
        }
        ~Nested() { --m_parser.m_nesting; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        ScriptParser& m_parser;
    };

    bool atListEnd() const {
        const Token& token = m_cursor.peek();
        return token.kind == TokenKind::End || token.isKeyword(u"end") || token.isSymbol(u".");
    }

    // Reads statements until no ";" follows. The terminator is left for the caller, because a
    // block needs "end" while the whole script needs the end of input. An empty list still yields
    // a block.
    StatementPtr statementList(int line) {
        std::vector<StatementPtr> statements;
        for (;;) {
            if (StatementPtr statement = this->statement())
                statements.push_back(std::move(statement));
            if (!m_cursor.peek().isSymbol(u";"))
                break;
            m_cursor.take();
        }
        if (!atListEnd())
            m_cursor.unexpected(QStringLiteral("\";\""));
        return std::make_unique<BlockStatement>(line, std::move(statements));
    }

    // nullptr for the empty statement.
    StatementPtr statement() {
        Nested nested(*this);
        const Token& token = m_cursor.peek();
        const int line = lineAt(token.position);
        if (token.isKeyword(u"begin")) {
            m_cursor.take();
            StatementPtr block = statementList(line);
            if (!m_cursor.peek().isKeyword(u"end"))
                m_cursor.unexpected(QStringLiteral("\"end\""));
            m_cursor.take();
            return block;
        }
        if (token.isKeyword(u"if"))
            return ifStatement(line);
        if (token.isKeyword(u"while"))
            return whileStatement(line);
        // Nothing is consumed here, so "if a then else b" gets a null then branch and its "else"
        // is still there for ifStatement. It also permits ";;" and a ";" before "end".
        if (token.isSymbol(u";") || token.isKeyword(u"else") || atListEnd())
            return nullptr;
        if (token.kind != TokenKind::Name || isReservedWord(token.text))
            m_cursor.unexpected(QStringLiteral("a statement"));
        return assignmentOrCall(line);
    }

    void expectKeyword(QStringView word) {
        if (!m_cursor.peek().isKeyword(word))
            m_cursor.unexpected(QStringLiteral("\"%1\"").arg(word));
        m_cursor.take();
    }

    StatementPtr ifStatement(int line) {
        m_cursor.take();
        NodePtr condition = parseExpression(m_cursor, m_nesting);
        expectKeyword(u"then");
        StatementPtr thenBranch = statement();
        StatementPtr elseBranch;
        // The innermost open "if" sees the "else" first and takes it: in "if a then if b then c
        // else d" the "else" belongs to "if b".
        if (m_cursor.peek().isKeyword(u"else")) {
            m_cursor.take();
            elseBranch = statement();
        }
        return std::make_unique<IfStatement>(line, std::move(condition), std::move(thenBranch),
                                             std::move(elseBranch));
    }

    StatementPtr whileStatement(int line) {
        m_cursor.take();
        NodePtr condition = parseExpression(m_cursor, m_nesting);
        expectKeyword(u"do");
        StatementPtr body = statement();
        return std::make_unique<WhileStatement>(line, std::move(condition), std::move(body));
    }

    // The statement kind is known only after the dotted path is read. "Memo1.Font.Color := x"
    // gives the object Memo1 and the path "Font.Color"; "n := 0" has an empty path, which marks a
    // variable.
    StatementPtr assignmentOrCall(int line) {
        const Token first = m_cursor.take();
        QStringList path;
        Token last = first;
        while (m_cursor.peek().isSymbol(u".")) {
            m_cursor.take();
            last = m_cursor.take();
            if (last.kind != TokenKind::Name)
                fail(QStringLiteral("a name is missing after \".\""), last.position);
            path.append(last.text);
        }
        if (m_cursor.peek().isSymbol(u":=")) {
            m_cursor.take();
            return std::make_unique<AssignStatement>(line, first.text, path.join(u'.'),
                                                     parseExpression(m_cursor, m_nesting));
        }
        // Without parentheses the arguments stay empty, so "ADOQuery1.Open" parses as a call.
        ParsedArguments arguments;
        if (m_cursor.peek().isSymbol(u"("))
            arguments = parseArguments(m_cursor, m_nesting);
        if (path.isEmpty())
            return std::make_unique<CallStatement>(line, QString(), first.text,
                                                   makeCall(first, std::move(arguments)));
        const QString method = path.join(u'.');
        return std::make_unique<CallStatement>(line, first.text, method,
                                               std::make_unique<CallNode>(method, nullptr,
                                                                          std::move(arguments.nodes),
                                                                          std::move(arguments.texts)));
    }

    TokenCursor& m_cursor;
    int m_nesting = 0;
};

} // namespace

// The cursor is built inside the try, so a fault raised while it is set up is reported as a script
// error too.
StatementPtr parseScript(const QString& source) {
    std::optional<TokenCursor> cursor;
    try {
        cursor.emplace(source);
        ScriptParser parser(*cursor);
        return parser.script();
    } catch (const ExpressionFault& fault) {
        const int line =
            int(QStringView(source).left(std::max<qsizetype>(fault.position, 0)).count(u'\n')) + 1;
        throw EScriptError(line,
                           QStringLiteral("Script line %1: syntax error: %2").arg(line).arg(fault.message));
    }
}

} // namespace ordexa::engine
