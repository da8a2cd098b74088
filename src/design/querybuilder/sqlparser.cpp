/*
 * Turns the text of one SELECT statement into a QueryModel by recursive descent over a list of
 * tokens, without building a syntax tree. run() reads the clauses in their fixed order, and the
 * clause readers add to the shared m_model while m_at moves forward. The order matters: a table
 * must be in the model before its ON condition can refer to it, and the SELECT list must be there
 * before GROUP BY and ORDER BY look for the columns they name. Values are not evaluated; operand()
 * finds the span of tokens they cover, which is then split into a field's parts or written back as
 * text. Text that does not fit stops the parse through failAt(), so a model is returned only once
 * the End token is reached.
 */
#include "design/querybuilder/sqlparser.h"

#include "design/querybuilder/conditionoperators.h"
#include "design/querybuilder/sqltext.h"

#include <functional>
#include <optional>

namespace ordexa::querybuilder {

namespace {

// These words are reserved, so nameChain() would refuse them; value() asks here first and takes
// them as complete values.
bool isValueWord(const SqlToken& token) {
    static const QStringList words{QStringLiteral("NULL"),         QStringLiteral("CURRENT_TIMESTAMP"),
                                   QStringLiteral("CURRENT_DATE"), QStringLiteral("CURRENT_TIME"),
                                   QStringLiteral("CURRENT_USER"), QStringLiteral("SESSION_USER"),
                                   QStringLiteral("SYSTEM_USER"),  QStringLiteral("USER")};
    return token.kind == SqlToken::Kind::Word && words.contains(token.text, Qt::CaseInsensitive);
}

// Reserved words that are also functions: "LEFT(naam, 1)".
bool isFunctionWord(const SqlToken& token) {
    // value() takes these as functions only when "(" follows. Without it they reach nameChain(),
    // which refuses them as reserved words, so the LEFT of a LEFT JOIN is not read as a value.
    static const QStringList words{QStringLiteral("COALESCE"), QStringLiteral("CONVERT"),
                                   QStringLiteral("NULLIF"), QStringLiteral("LEFT"), QStringLiteral("RIGHT")};
    return token.kind == SqlToken::Kind::Word && words.contains(token.text, Qt::CaseInsensitive);
}

// Asked only after a complete value, so "*" means multiplication here; the "*" of a SELECT list or
// of COUNT(*) is consumed before this test is reached.
bool isBinaryOperator(const SqlToken& token) {
    static const QStringList symbols{QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"),
                                     QStringLiteral("/"), QStringLiteral("%"), QStringLiteral("&"),
                                     QStringLiteral("|"), QStringLiteral("^")};
    return token.kind == SqlToken::Kind::Symbol && symbols.contains(token.text);
}

// The symbol's text becomes the caption that comparison() looks up, so a symbol added here also
// needs an entry among the condition operators.
bool isComparison(const SqlToken& token) {
    static const QStringList symbols{QStringLiteral("="),  QStringLiteral("<>"), QStringLiteral("<"),
                                     QStringLiteral(">"),  QStringLiteral("<="), QStringLiteral(">="),
                                     QStringLiteral("!<"), QStringLiteral("!="), QStringLiteral("!>")};
    return token.kind == SqlToken::Kind::Symbol && symbols.contains(token.text);
}

// A name that is not a reserved word, or any name between quotes.
bool isName(const SqlToken& token) {
    return token.kind == SqlToken::Kind::Quoted ||
           (token.kind == SqlToken::Kind::Word && !isReservedWord(token.text));
}

// Serves one statement: run() moves the model out at the end. The tokens do not change after
// construction, so indexes and references to them stay valid throughout. The dialect is held by
// reference and must outlive the parser.
class Parser {
public:
    Parser(const QString& sql, const SqlDialect& dialect)
        : m_tokens(tokenizeSql(sql, dialect.doubleQuotedText)), m_dialect(dialect) {
        // Comments are refused before parsing starts, so the tests that look at neighbouring
        // tokens by index never meet one between a name and its dot or parenthesis.
        for (const SqlToken& token : m_tokens)
            if (token.kind == SqlToken::Kind::Comment)
                failAt(token, QStringLiteral("The diagram cannot keep comments"));
    }

    QueryModel run() {
        expectWord(u"SELECT");
        if (acceptWord(u"DISTINCT"))
            m_model.distinct = true;
        // Words such as TOP or CASE get no special treatment: they are reserved, so the item fails
        // in expectName().
        do
            selectItem();
        while (acceptSymbol(u","));
        expectWord(u"FROM");
        fromClause();
        if (acceptWord(u"WHERE"))
            conditions(m_model.conditions);
        if (acceptWord(u"GROUP")) {
            expectWord(u"BY");
            do
                groupItem();
            while (acceptSymbol(u","));
        }
        if (acceptWord(u"HAVING"))
            conditions(m_model.having);
        if (acceptWord(u"ORDER")) {
            expectWord(u"BY");
            // Counts from 1 in the order of writing: "ORDER BY a, b" gives a sort order 1 and b
            // sort order 2.
            int order = 0;
            do
                orderItem(++order);
            while (acceptSymbol(u","));
        }
        acceptSymbol(u";");
        // All of these are reserved words, so none can have been taken as an alias by the clause
        // before it. They get a message of their own instead of the general one below.
        static const QStringList clauses{QStringLiteral("UNION"), QStringLiteral("EXCEPT"),
                                         QStringLiteral("INTERSECT"), QStringLiteral("OPTION"),
                                         QStringLiteral("FOR")};
        if (current().kind == SqlToken::Kind::Word && clauses.contains(current().text, Qt::CaseInsensitive))
            failAt(current(), QStringLiteral("The diagram cannot show %1").arg(current().text.toUpper()));
        if (current().kind != SqlToken::Kind::End)
            unexpected();
        // Returning a member would copy it; the move is harmless because the parser is not used
        // again.
        return std::move(m_model);
    }

private:
    const SqlToken& current() const { return m_tokens[m_at]; }
    // The End token closes the list, and both peek() and advance() stop at it. Looking or stepping
    // past the end therefore yields End again instead of leaving the vector.
    const SqlToken& peek(size_t ahead) const { return m_tokens[std::min(m_at + ahead, m_tokens.size() - 1)]; }
    // Returns the token that is being left, not the new current one; callers use this to read a
    // token and step over it in one expression.
    const SqlToken& advance() { return m_tokens[m_at < m_tokens.size() - 1 ? m_at++ : m_at]; }

    [[noreturn]] void unexpected() const {
        if (current().kind == SqlToken::Kind::End)
            failAt(current(), QStringLiteral("Unexpected end of the statement"));
        failAt(current(), QStringLiteral("Unexpected \"%1\"").arg(current().text));
    }
    [[noreturn]] void expected(const QString& what) const {
        failAt(current(), QStringLiteral("%1 expected but \"%2\" found").arg(what, current().text));
    }

    // Moves on only when the word matches, so callers can try one alternative after another
    // without having to step back.
    bool acceptWord(QStringView word) {
        if (!current().isWord(word))
            return false;
        advance();
        return true;
    }
    bool acceptSymbol(QStringView symbol) {
        if (!current().isSymbol(symbol))
            return false;
        advance();
        return true;
    }
    void expectWord(QStringView word) {
        if (!acceptWord(word))
            expected(word.toString());
    }
    void expectSymbol(QStringView symbol) {
        if (!acceptSymbol(symbol))
            expected(u'"' + symbol.toString() + u'"');
    }
    // The name as the database stores it: a plain name in the letter case the database gives it
    // (lower case on PostgreSQL), so that it is quoted again only where it has to be.
    QString nameValue(const SqlToken& token) const {
        return token.kind == SqlToken::Kind::Quoted ? token.value : m_dialect.plainName(token.text);
    }
    // A reserved word is accepted only between quotes: [Order] is a name, a plain Order is
    // refused.
    QString expectName() {
        if (!isName(current()))
            expected(QStringLiteral("A name"));
        return nameValue(advance());
    }
    // name ("." name)*
    QStringList nameChain() {
        QStringList parts{expectName()};
        // The dot is taken only when a name follows it. In "t.*" the chain ends at t and the dot
        // stays for the caller.
        while (current().isSymbol(u".") && isName(peek(1))) {
            advance();
            parts << nameValue(advance());
        }
        return parts;
    }

    // A value, possibly with signs and arithmetic: the tokens it spans.
    std::pair<size_t, size_t> operand() {
        // The result is the half-open range from here to the first token after the value.
        // Precedence plays no part, because the range is kept as text: "-a + b * 2" is read as
        // sign, value, operator, value, operator, value.
        const size_t begin = m_at;
        while (true) {
            while (current().isSymbol(u"-") || current().isSymbol(u"+") || current().isSymbol(u"~"))
                advance();
            value();
            if (!isBinaryOperator(current()))
                return {begin, m_at};
            advance();
        }
    }
    QString operandText() {
        const auto [begin, end] = operand();
        return formatTokens(m_tokens, begin, end, m_dialect);
    }

    // Only moves past the value and keeps nothing; the caller remembers where it began.
    // Parentheses hold one operand, so a subquery fails at its reserved word SELECT.
    void value() {
        const SqlToken& token = current();
        switch (token.kind) {
        case SqlToken::Kind::Number:
        case SqlToken::Kind::String:
        case SqlToken::Kind::Parameter:
            advance();
            return;
        case SqlToken::Kind::Symbol:
            if (!token.isSymbol(u"("))
                unexpected();
            advance();
            operand();
            expectSymbol(u")");
            return;
        default:
            break;
        }
        if (isValueWord(token)) {
            advance();
            return;
        }
        if (isFunctionWord(token) && peek(1).isSymbol(u"(")) {
            advance();
            arguments();
            return;
        }
        // Ordinary functions come this way, with or without a qualifier: "dbo.f(x)" is a chain of
        // names followed by arguments. COUNT and CAST do too, since they are not in the reserved
        // list.
        nameChain();
        if (current().isSymbol(u"("))
            arguments();
    }

    // "(" [*, or operands each possibly "AS type"] ")"
    void arguments() {
        expectSymbol(u"(");
        if (acceptSymbol(u")"))
            return;
        if (!acceptSymbol(u"*")) {
            // DISTINCT is allowed here but refused by isAggregateCall(), so COUNT(DISTINCT x) is
            // kept as an expression rather than as an aggregate over a field.
            acceptWord(u"DISTINCT");
            do {
                operand();
                // For CAST(x AS decimal(10, 2)) the name is decimal and the loop reads the sizes
                // 10 and 2; MAX is allowed as a size, as in varchar(MAX).
                if (acceptWord(u"AS")) {
                    expectName();
                    if (acceptSymbol(u"(")) {
                        do
                            if (current().kind != SqlToken::Kind::Number && !current().isWord(u"MAX"))
                                expected(QStringLiteral("A size"));
                            else
                                advance();
                        while (acceptSymbol(u","));
                        expectSymbol(u")");
                    }
                }
            } while (acceptSymbol(u","));
        }
        expectSymbol(u")");
    }

    // Whether the tokens [begin, end) are nothing but a qualified name.
    bool isNameChain(size_t begin, size_t end) const {
        // Names must stand at even distances from begin and dots at odd ones. The odd length
        // required at the end refuses a trailing dot and also an empty range.
        for (size_t i = begin; i < end; ++i)
            if ((i - begin) % 2 == 0 ? !isName(m_tokens[i]) : !m_tokens[i].isSymbol(u"."))
                return false;
        return (end - begin) % 2 == 1;
    }
    // Expects a range that is a chain of names, and steps over the dots without looking at them.
    QStringList chainParts(size_t begin, size_t end) const {
        QStringList parts;
        for (size_t i = begin; i < end; i += 2)
            parts << nameValue(m_tokens[i]);
        return parts;
    }

    // Whether the tokens [begin, end) are an aggregate's call: COUNT(...) and the like, the
    // parenthesis after the name closing at the end, over one value (not DISTINCT).
    bool isAggregateCall(size_t begin, size_t end) const {
        // Four tokens are the shortest call, as in "SUM ( x )", and this test comes first so that
        // the lookups at begin + 1 and begin + 2 stay within the range.
        if (end - begin < 4 || m_tokens[begin].kind != SqlToken::Kind::Word ||
            aggregateNamed(m_tokens[begin].text) == Aggregate::None || !m_tokens[begin + 1].isSymbol(u"(") ||
            m_tokens[begin + 2].isWord(u"DISTINCT") || m_tokens[begin + 2].isWord(u"ALL"))
            return false;
        // In "SUM(a) + SUM(b)" the depth returns to 0 at the first ")", which is not the last
        // token, so the whole is an expression. A comma counts only at depth 1: SUM(COALESCE(a,
        // 0)) is still an aggregate over one value.
        int depth = 0;
        for (size_t i = begin + 1; i < end; ++i) {
            depth += m_tokens[i].isSymbol(u"(") ? 1 : m_tokens[i].isSymbol(u")") ? -1 : 0;
            if (depth == 0)
                return i == end - 1;
            if (depth == 1 && m_tokens[i].isSymbol(u","))
                return false;
        }
        return false;
    }

    // The column a qualified name or an expression reads, possibly within an aggregate.
    QueryColumn columnOf(size_t begin, size_t end) const {
        if (!isAggregateCall(begin, end))
            return valueColumn(begin, end);
        QueryColumn column;
        if (end - begin == 4 && m_tokens[begin + 2].isSymbol(u"*"))
            column.field = QStringLiteral("*");
        else
            column = valueColumn(begin + 2, end - 1);
        // Set last, because valueColumn() returns a new column that replaces the one above. The
        // inner range leaves out the name and "(" in front and the ")" at the end.
        column.aggregate = aggregateNamed(m_tokens[begin].text);
        return column;
    }
    QueryColumn valueColumn(size_t begin, size_t end) const {
        QueryColumn column;
        if (isNameChain(begin, end)) {
            // The last part is the field and the rest its qualifier: dbo.Orders.Id gives field Id
            // with qualifier dbo, Orders.
            QStringList parts = chainParts(begin, end);
            column.field = parts.takeLast();
            column.qualifier = parts;
            column.fieldQuoted = m_tokens[end - 1].kind == SqlToken::Kind::Quoted;
        } else {
            column.expression = formatTokens(m_tokens, begin, end, m_dialect);
        }
        return column;
    }

    void selectItem() {
        QueryColumn column;
        if (acceptSymbol(u"*")) {
            column.field = QStringLiteral("*");
            m_model.columns.push_back(column);
            return;
        }
        if (isName(current())) {
            // qualifier.* ?
            size_t look = m_at;
            // Looks ahead without moving m_at, because "t.a * b" begins like "t.*" but is an
            // ordinary value. For "s.t.*" look ends on the "*", four tokens on, and the qualifier
            // is taken up to look - 1 to leave out the last dot.
            while (isName(m_tokens[look]) && m_tokens[look + 1].isSymbol(u"."))
                look += 2;
            if (look > m_at && m_tokens[look].isSymbol(u"*")) {
                column.qualifier = chainParts(m_at, look - 1);
                column.field = QStringLiteral("*");
                m_at = look + 1;
                m_model.columns.push_back(column);
                return;
            }
        }
        const auto [begin, end] = operand();
        column = columnOf(begin, end);
        if (acceptWord(u"AS"))
            column.alias = expectName();
        else if (isName(current()))
            column.alias = nameValue(advance());
        m_model.columns.push_back(column);
    }

    void tableReference() {
        QueryTable table;
        table.name = nameChain();
        if (acceptWord(u"AS"))
            table.alias = expectName();
        else if (isName(current()))
            table.alias = nameValue(advance());
        // Stored before ON is read: joinEnd() searches the model's tables and joinEquality() takes
        // the last one as the new table.
        m_model.tables.push_back(table);
    }

    // The kind of join the next tokens introduce, as seen from the tables before it.
    std::optional<JoinKind> joinKeyword() {
        JoinKind kind = JoinKind::Inner;
        // Nothing to do but consume the word: Inner is already the default, which a bare JOIN gets
        // as well.
        if (acceptWord(u"INNER")) {
        } else if (acceptWord(u"LEFT")) {
            kind = JoinKind::LeftOuter;
        } else if (acceptWord(u"RIGHT")) {
            kind = JoinKind::RightOuter;
        } else if (acceptWord(u"FULL")) {
            kind = JoinKind::FullOuter;
        } else if (!current().isWord(u"JOIN")) {
            // No join follows, which ends the FROM clause. Once one of the words above is
            // consumed, JOIN is required.
            return std::nullopt;
        }
        if (kind != JoinKind::Inner)
            acceptWord(u"OUTER");
        expectWord(u"JOIN");
        return kind;
    }

    void fromClause() {
        tableReference();
        while (true) {
            if (acceptSymbol(u",")) {
                tableReference();
                continue;
            }
            const std::optional<JoinKind> kind = joinKeyword();
            if (!kind)
                return;
            tableReference();
            expectWord(u"ON");
            joinCondition(*kind);
        }
    }

    // Equalities of a field of the new table and a field of an earlier one, joined by AND.
    void joinCondition(JoinKind kind) {
        // The parentheses are checked for balance but not stored, since grouping makes no
        // difference between conditions joined by AND alone. A surplus ")" is left for run() to
        // refuse.
        int depth = 0;
        do {
            while (acceptSymbol(u"("))
                ++depth;
            joinEquality(kind);
            while (depth > 0 && acceptSymbol(u")"))
                --depth;
        } while (acceptWord(u"AND"));
        if (depth > 0)
            expected(QStringLiteral("\")\""));
    }

    JoinEnd joinEnd() {
        const SqlToken& start = current();
        QStringList parts = nameChain();
        // Without a qualifier the field cannot be tied to one of the tables, so both ends of a
        // join must have one.
        if (parts.size() < 2)
            failAt(start, QStringLiteral("The join field \"%1\" names no table").arg(start.text));
        JoinEnd end;
        end.field = parts.takeLast();
        end.table = m_model.findTable(parts);
        if (end.table < 0)
            failAt(m_tokens[m_at - 1],
                   QStringLiteral("\"%1\" is no table of the join").arg(parts.join(u'.')));
        return end;
    }

    void joinEquality(JoinKind kind) {
        const int joined = int(m_model.tables.size()) - 1;
        QueryJoin join;
        join.left = joinEnd();
        if (!current().isSymbol(u"="))
            failAt(current(),
                   QStringLiteral("The diagram joins on \"=\" only, not on \"%1\"").arg(current().text));
        advance();
        join.right = joinEnd();
        const bool leftIsNew = join.left.table == joined;
        // Fails both when the two ends belong to the new table and when neither does.
        if (leftIsNew == (join.right.table == joined))
            failAt(m_tokens[m_at - 1],
                   QStringLiteral("The condition must join the new table to an earlier one"));
        // LEFT keeps the earlier tables' rows: the end that is not the new table.
        if (kind == JoinKind::LeftOuter)
            kind = leftIsNew ? JoinKind::RightOuter : JoinKind::LeftOuter;
        else if (kind == JoinKind::RightOuter)
            kind = leftIsNew ? JoinKind::LeftOuter : JoinKind::RightOuter;
        join.kind = kind;
        m_model.joins.push_back(join);
    }

    // Adds one entry per comparison, with the parentheses counted on the entries they touch. "(a =
    // 1 OR b = 2) AND c = 3" gives a one opening parenthesis and Or, b one closing parenthesis and
    // And, and c neither.
    void conditions(std::vector<QueryCondition>& into) {
        int depth = 0;
        while (true) {
            QueryCondition condition;
            while (acceptSymbol(u"(")) {
                ++condition.openParens;
                ++depth;
            }
            condition.field = operandText();
            comparison(condition);
            // Limited by depth, so that a ")" without a matching "(" in this clause is not
            // counted.
            while (depth > 0 && acceptSymbol(u")")) {
                ++condition.closeParens;
                --depth;
            }
            const bool more = current().isWord(u"AND") || current().isWord(u"OR");
            if (more)
                condition.next = advance().isWord(u"OR") ? Connective::Or : Connective::And;
            into.push_back(condition);
            if (!more)
                break;
        }
        if (depth > 0)
            expected(QStringLiteral("\")\""));
    }

    void comparison(QueryCondition& condition) {
        QString caption;
        if (isComparison(current())) {
            caption = advance().text;
        } else if (acceptWord(u"IS")) {
            // The caption is decided by NOT, after which NULL is required in either case.
            caption = acceptWord(u"NOT") ? QStringLiteral("IS NOT NULL") : QStringLiteral("IS NULL");
            expectWord(u"NULL");
        } else {
            const bool negated = acceptWord(u"NOT");
            if (!current().isWord(u"LIKE") && !current().isWord(u"IN") && !current().isWord(u"BETWEEN"))
                expected(QStringLiteral("An operator"));
            caption = (negated ? QStringLiteral("NOT ") : QString()) + advance().text.toUpper();
        }
        condition.op = findConditionOperator(caption);
        // The operator's value serves as the index into the list, so the list must keep the order
        // of the enumeration. Its entry tells how many operands to read.
        switch (conditionOperators()[size_t(condition.op)].operands) {
        case ConditionOperator::Operands::None:
            break;
        case ConditionOperator::Operands::One:
            condition.value = operandText();
            break;
        case ConditionOperator::Operands::List: {
            expectSymbol(u"(");
            QStringList items;
            // At least one item is needed: "IN ()" fails at the ")". The items are joined again in
            // one style, so "(1,2)" is stored as "1, 2".
            do
                items << operandText();
            while (acceptSymbol(u","));
            expectSymbol(u")");
            condition.value = items.join(QStringLiteral(", "));
            break;
        }
        case ConditionOperator::Operands::Two:
            condition.value = operandText();
            // This AND belongs to BETWEEN and is consumed here, before conditions() looks for the
            // AND that leads to the next condition.
            expectWord(u"AND");
            condition.value2 = operandText();
            break;
        }
    }

    void orderItem(int order) {
        const SqlToken& start = current();
        const auto [begin, end] = operand();
        // A lone number stands for a position in the SELECT list, not for a value, and the model
        // sorts by columns.
        if (end - begin == 1 && start.kind == SqlToken::Kind::Number)
            failAt(start, QStringLiteral("The diagram cannot sort by a column number"));
        SortDirection direction = SortDirection::Ascending;
        if (acceptWord(u"DESC"))
            direction = SortDirection::Descending;
        else
            acceptWord(u"ASC");
        QueryColumn sorted = columnOf(begin, end);
        // Columns that already have a sort direction are passed over, so an earlier ORDER BY item
        // is not overwritten by a later one.
        QueryColumn* column =
            namedColumn(sorted, [](const QueryColumn& each) { return each.sort == SortDirection::None; });
        if (!column) {
            sorted.output = false;
            m_model.columns.push_back(sorted);
            // The pointer is taken after push_back(), which may move the columns to new memory.
            column = &m_model.columns.back();
        }
        column->sort = direction;
        column->sortOrder = order;
    }

    // A GROUP BY item marks the column it names, or adds one that is not shown.
    void groupItem() {
        const auto [begin, end] = operand();
        QueryColumn grouped = columnOf(begin, end);
        // Aggregated columns are left out because their alias could match: in "SELECT SUM(total)
        // AS total ... GROUP BY total" the grouping is on the field, which gets a hidden column of
        // its own.
        QueryColumn* column = namedColumn(grouped, [](const QueryColumn& each) {
            return !each.groupBy && each.aggregate == Aggregate::None;
        });
        if (!column) {
            grouped.output = false;
            m_model.columns.push_back(grouped);
            column = &m_model.columns.back();
        }
        column->groupBy = true;
    }

    // The first column of those `free` accepts that an ORDER BY or GROUP BY item names, by its
    // value or by its alias.
    QueryColumn* namedColumn(const QueryColumn& named, const std::function<bool(const QueryColumn&)>& free) {
        for (QueryColumn& column : m_model.columns) {
            if (!free(column))
                continue;
            // Fields match regardless of letter case but need the same qualifier: o.Id does not
            // match a bare Id. Expressions are compared exactly, which works across differences in
            // spacing because both texts come from formatTokens().
            const bool same =
                column.aggregate == named.aggregate &&
                (named.isField()
                     ? column.isField() && column.field.compare(named.field, Qt::CaseInsensitive) == 0 &&
                           column.qualifier.join(u'.').compare(named.qualifier.join(u'.'),
                                                               Qt::CaseInsensitive) == 0
                     : column.expression == named.expression);
            // Only a bare name can stand for an alias; one with a qualifier or within an aggregate
            // refers to a field.
            const bool byAlias = named.isField() && named.aggregate == Aggregate::None &&
                                 named.qualifier.isEmpty() && !column.alias.isEmpty() &&
                                 column.alias.compare(named.field, Qt::CaseInsensitive) == 0;
            if (same || byAlias)
                return &column;
        }
        return nullptr;
    }

    std::vector<SqlToken> m_tokens;
    const SqlDialect& m_dialect;
    size_t m_at = 0;
    QueryModel m_model;
};

} // namespace

QueryModel parseQuery(const QString& sql, const SqlDialect& dialect) {
    return Parser(sql, dialect).run();
}

} // namespace ordexa::querybuilder
