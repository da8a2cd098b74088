/*
 * Turns SQL tokens and names back into text with uniform spacing, keyword case and bracket
 * quoting. formatTokens walks a range of tokens, decides from each neighbouring pair whether a
 * space belongs between them, and appends the spelling chosen by written. That spelling and the
 * quoting of names both rest on one reserved-word set, so a word added there changes capitals,
 * brackets and the reading of signs together. The lookup tables are local statics built on first
 * use and not changed afterwards, so the functions depend on no order of calls.
 */
#include "design/querybuilder/sqltext.h"

#include <QRegularExpression>
#include <QSet>

namespace ordexa::querybuilder {

namespace {

// Entries have to be in capitals: isReservedWord raises its argument to upper case and the set
// compares exactly, so an entry written as "Order" would not match.
const QSet<QString>& reservedWords() {
    // The lambda fills the set at the first call, and C++ runs this initialisation once even when
    // several threads arrive together. Later calls cost one hash lookup.
    static const QSet<QString> words = [] {
        const char* const list[] = {"ADD",
                                    "ALL",
                                    "ALTER",
                                    "AND",
                                    "ANY",
                                    "AS",
                                    "ASC",
                                    "AUTHORIZATION",
                                    "BACKUP",
                                    "BEGIN",
                                    "BETWEEN",
                                    "BREAK",
                                    "BROWSE",
                                    "BULK",
                                    "BY",
                                    "CASCADE",
                                    "CASE",
                                    "CHECK",
                                    "CHECKPOINT",
                                    "CLOSE",
                                    "CLUSTERED",
                                    "COALESCE",
                                    "COLLATE",
                                    "COLUMN",
                                    "COMMIT",
                                    "COMPUTE",
                                    "CONSTRAINT",
                                    "CONTAINS",
                                    "CONTAINSTABLE",
                                    "CONTINUE",
                                    "CONVERT",
                                    "CREATE",
                                    "CROSS",
                                    "CURRENT",
                                    "CURRENT_DATE",
                                    "CURRENT_TIME",
                                    "CURRENT_TIMESTAMP",
                                    "CURRENT_USER",
                                    "CURSOR",
                                    "DATABASE",
                                    "DBCC",
                                    "DEALLOCATE",
                                    "DECLARE",
                                    "DEFAULT",
                                    "DELETE",
                                    "DENY",
                                    "DESC",
                                    "DISK",
                                    "DISTINCT",
                                    "DISTRIBUTED",
                                    "DOUBLE",
                                    "DROP",
                                    "DUMP",
                                    "ELSE",
                                    "END",
                                    "ERRLVL",
                                    "ESCAPE",
                                    "EXCEPT",
                                    "EXEC",
                                    "EXECUTE",
                                    "EXISTS",
                                    "EXIT",
                                    "EXTERNAL",
                                    "FETCH",
                                    "FILE",
                                    "FILLFACTOR",
                                    "FOR",
                                    "FOREIGN",
                                    "FREETEXT",
                                    "FREETEXTTABLE",
                                    "FROM",
                                    "FULL",
                                    "FUNCTION",
                                    "GOTO",
                                    "GRANT",
                                    "GROUP",
                                    "HAVING",
                                    "HOLDLOCK",
                                    "IDENTITY",
                                    "IDENTITY_INSERT",
                                    "IDENTITYCOL",
                                    "IF",
                                    "IN",
                                    "INDEX",
                                    "INNER",
                                    "INSERT",
                                    "INTERSECT",
                                    "INTO",
                                    "IS",
                                    "JOIN",
                                    "KEY",
                                    "KILL",
                                    "LEFT",
                                    "LIKE",
                                    "LINENO",
                                    "LOAD",
                                    "MERGE",
                                    "NATIONAL",
                                    "NOCHECK",
                                    "NONCLUSTERED",
                                    "NOT",
                                    "NULL",
                                    "NULLIF",
                                    "OF",
                                    "OFF",
                                    "OFFSETS",
                                    "ON",
                                    "OPEN",
                                    "OPENDATASOURCE",
                                    "OPENQUERY",
                                    "OPENROWSET",
                                    "OPENXML",
                                    "OPTION",
                                    "OR",
                                    "ORDER",
                                    "OUTER",
                                    "OVER",
                                    "PERCENT",
                                    "PIVOT",
                                    "PLAN",
                                    "PRECISION",
                                    "PRIMARY",
                                    "PRINT",
                                    "PROC",
                                    "PROCEDURE",
                                    "PUBLIC",
                                    "RAISERROR",
                                    "READ",
                                    "READTEXT",
                                    "RECONFIGURE",
                                    "REFERENCES",
                                    "REPLICATION",
                                    "RESTORE",
                                    "RESTRICT",
                                    "RETURN",
                                    "REVERT",
                                    "REVOKE",
                                    "RIGHT",
                                    "ROLLBACK",
                                    "ROWCOUNT",
                                    "ROWGUIDCOL",
                                    "RULE",
                                    "SAVE",
                                    "SCHEMA",
                                    "SELECT",
                                    "SESSION_USER",
                                    "SET",
                                    "SETUSER",
                                    "SHUTDOWN",
                                    "SOME",
                                    "STATISTICS",
                                    "SYSTEM_USER",
                                    "TABLE",
                                    "TABLESAMPLE",
                                    "TEXTSIZE",
                                    "THEN",
                                    "TO",
                                    "TOP",
                                    "TRAN",
                                    "TRANSACTION",
                                    "TRIGGER",
                                    "TRUNCATE",
                                    "UNION",
                                    "UNIQUE",
                                    "UNPIVOT",
                                    "UPDATE",
                                    "UPDATETEXT",
                                    "USE",
                                    "USER",
                                    "VALUES",
                                    "VARYING",
                                    "VIEW",
                                    "WAITFOR",
                                    "WHEN",
                                    "WHERE",
                                    "WHILE",
                                    "WITH",
                                    "WRITETEXT"};
        QSet<QString> set;
        for (const char* word : list)
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Words after which "(" opens a list or a group rather than a function's arguments.
bool opensGroup(const SqlToken& token) {
    // LEFT, CONVERT and COALESCE are reserved too, yet are called like functions, which is why
    // this is a list of its own and not a test for reserved words. "in(1" is spaced as "IN (1",
    // while "left(a" becomes "LEFT(a".
    static const QStringList words{QStringLiteral("AND"), QStringLiteral("OR"),   QStringLiteral("NOT"),
                                   QStringLiteral("IN"),  QStringLiteral("AS"),   QStringLiteral("ON"),
                                   QStringLiteral("IS"),  QStringLiteral("LIKE"), QStringLiteral("BETWEEN")};
    // The kind check keeps out a bracketed name such as [in]: it is a Quoted token, so "(" after
    // it is treated as the start of arguments.
    return token.kind == SqlToken::Kind::Word && words.contains(token.text, Qt::CaseInsensitive);
}

// A sign rather than an operator: nothing stands before it that it could combine with.
bool isSign(const std::vector<SqlToken>& tokens, size_t index, size_t begin) {
    const SqlToken& token = tokens[index];
    if (!(token.isSymbol(u"-") || token.isSymbol(u"+") || token.isSymbol(u"~")))
        return false;
    // The range may begin in the middle of a statement, so its first token has no left operand
    // here. This also keeps index - 1 from reaching before begin.
    if (index == begin)
        return true;
    const SqlToken& before = tokens[index - 1];
    // An operand on the left makes the symbol binary. In "a = -1" the token before "-" is "=", so
    // it is a sign; in "a - 1" or "(a) - 1" it is a name or a closing parenthesis, so it is an
    // operator. A reserved word such as SELECT or AND counts as no operand, but NULL is a value
    // and is excepted. Quoted names, numbers, strings and parameters match neither half and so
    // count as operands.
    return (before.kind == SqlToken::Kind::Symbol && !before.isSymbol(u")")) ||
           (before.kind == SqlToken::Kind::Word && isReservedWord(before.text) && !before.isWord(u"NULL"));
}

// Spells one token without regard to its neighbours; the spacing is left to formatTokens.
QString written(const SqlToken& token) {
    switch (token.kind) {
    case SqlToken::Kind::Quoted:
        // The value has lost its original quotes and is quoted afresh: a double-quoted orders
        // comes out plain, while [Order] keeps its brackets because ORDER is reserved.
        return quoteIdentifier(token.value);
    case SqlToken::Kind::Word:
        // An unreserved word such as count keeps its case, and it gets no brackets because the
        // statement already had it without them.
        return isReservedWord(token.text) ? token.text.toUpper() : token.text;
    default:
        // Literals, parameters and symbols go out as they came in, so N'it''s' keeps both its
        // prefix and its doubled quote.
        return token.text;
    }
}

} // namespace

bool isReservedWord(const QString& word) {
    return reservedWords().contains(word.toUpper());
}

QString quoteIdentifier(const QString& name) {
    // Narrower than the tokenizer's idea of a word: letters are ASCII and "#" may not come first.
    // A name such as #tmp or one with an accented letter gets brackets here, whereas written
    // passes a Word token of that form through unchanged. An empty name fails the pattern as well
    // and gives [].
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_@#$]*$"));
    if (plain.match(name).hasMatch() && !isReservedWord(name))
        return name;
    // A closing bracket inside the name would end it early, so it is doubled: a]b becomes [a]]b].
    // An opening bracket needs no such care. replace works in place, hence the copy of the const
    // argument.
    return u'[' + QString(name).replace(u']', QStringLiteral("]]")) + u']';
}

QString quoteName(const QStringList& parts) {
    QStringList quoted;
    // Quoting comes before joining so that a dot within a part stays inside brackets: the parts
    // dbo and a.b give dbo.[a.b]. An empty list gives an empty string.
    for (const QString& part : parts)
        quoted << quoteIdentifier(part);
    return quoted.join(u'.');
}

// end must not exceed the number of tokens, and an empty range gives an empty string. The End
// token has no text but can still bring a space before it, so a range that includes it may finish
// with a trailing space.
QString formatTokens(const std::vector<SqlToken>& tokens, size_t begin, size_t end) {
    QString text;
    for (size_t i = begin; i < end; ++i) {
        const SqlToken& token = tokens[i];
        // The first token gets no space, and whatever stands before the range is not consulted.
        if (i > begin) {
            const SqlToken& before = tokens[i - 1];
            // Both sides of the gap are examined. For "in(1,-2)" the result is "IN (1, -2)": IN
            // opens a group, so "(" is set apart; 1 follows "(" and is tight; the comma is tight
            // on its left but not on its right; "-" after a comma is a sign, so 2 joins it. isSign
            // is asked about the token before the gap, because a sign clings to what follows it
            // and not to what precedes it.
            const bool tight = token.isSymbol(u".") || token.isSymbol(u",") || token.isSymbol(u")") ||
                               before.isSymbol(u".") || before.isSymbol(u"(") ||
                               isSign(tokens, i - 1, begin) ||
                               (token.isSymbol(u"(") && before.isIdentifier() && !opensGroup(before));
            if (!tight)
                text += u' ';
        }
        text += written(token);
    }
    return text;
}

} // namespace ordexa::querybuilder
