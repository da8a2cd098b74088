/*
 * Decides how names and pieces of SQL are written: which names need quotes in a dialect, and how a
 * run of tokens becomes text with regular spacing and capitals. Two word lists lie beneath it. The
 * first, behind isReservedWord(), also steers the parser, which refuses those words as plain
 * names, while the second only adds to the reasons for quoting. The quoting functions start from
 * bare names and quote them where needed; formatTokens() starts from tokens already read and keeps
 * quoted names quoted. The word lists are built on first use and shared by later calls.
 */
#include "design/querybuilder/sqltext.h"

#include "design/querybuilder/querymodel.h"

#include <QRegularExpression>
#include <QSet>

namespace ordexa::querybuilder {

namespace {

// Words must be given in upper case, because the lookups convert the name with toUpper() and then
// compare exactly; a lower-case entry would never be found. A word listed twice does no harm in a
// set.
QSet<QString> wordSet(std::initializer_list<const char*> list) {
    QSet<QString> set;
    for (const char* word : list)
        set.insert(QString::fromLatin1(word));
    return set;
}

// The parser depends on this list as well as the quoting. A word in it cannot be an alias without
// quotes, which is how "FROM a LEFT JOIN b" ends the first table at LEFT; without that entry LEFT
// would be read as a's alias. Conversely, adding a word makes the parser refuse it as a plain name
// or function name: COUNT and CAST are absent, and calls to them are read as ordinary names
// followed by arguments.
const QSet<QString>& reservedWords() {
    // A local static is built on the first call only, and the language guards that initialisation
    // when several threads arrive at once. The returned reference stays valid until the program
    // ends.
    static const QSet<QString> words = wordSet({"ADD",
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
                                                "WRITETEXT"});
    return words;
}

// Words that other databases reserve besides those of SQL Server (PostgreSQL, SQLite, MySQL):
// a name spelt so is quoted there. Quoting a name the database would read plainly as well does
// no harm.
const QSet<QString>& otherReservedWords() {
    // Asked only by needsQuotes(), not by isReservedWord(), so these words remain usable as plain
    // names when a statement is read. REPLACE(a, b, c) is thus still parsed as a function call,
    // while a column named replace is quoted when its name is written. Moving a word from here to
    // the first list would change what the parser accepts and also make formatTokens() write it in
    // capitals.
    static const QSet<QString> words = wordSet({"ABORT",
                                                "ACTION",
                                                "AFTER",
                                                "ANALYSE",
                                                "ANALYZE",
                                                "ARRAY",
                                                "ASYMMETRIC",
                                                "ATTACH",
                                                "AUTOINCREMENT",
                                                "BEFORE",
                                                "BINARY",
                                                "BOTH",
                                                "CAST",
                                                "COLLATION",
                                                "CONCURRENTLY",
                                                "CONFLICT",
                                                "CURRENT_CATALOG",
                                                "CURRENT_ROLE",
                                                "CURRENT_SCHEMA",
                                                "DEFERRABLE",
                                                "DEFERRED",
                                                "DETACH",
                                                "DIV",
                                                "DO",
                                                "EACH",
                                                "EXCLUSIVE",
                                                "EXPLAIN",
                                                "FALSE",
                                                "FREEZE",
                                                "GLOB",
                                                "IGNORE",
                                                "ILIKE",
                                                "IMMEDIATE",
                                                "INDEXED",
                                                "INITIALLY",
                                                "INSTEAD",
                                                "INTERVAL",
                                                "ISNULL",
                                                "KEYS",
                                                "LATERAL",
                                                "LEADING",
                                                "LIMIT",
                                                "LOCALTIME",
                                                "LOCALTIMESTAMP",
                                                "MOD",
                                                "NATURAL",
                                                "NOTNULL",
                                                "OFFSET",
                                                "ONLY",
                                                "OVERLAPS",
                                                "PLACING",
                                                "PRAGMA",
                                                "RAISE",
                                                "RANGE",
                                                "RECURSIVE",
                                                "REGEXP",
                                                "REINDEX",
                                                "RELEASE",
                                                "RENAME",
                                                "REPLACE",
                                                "RETURNING",
                                                "RLIKE",
                                                "SAVEPOINT",
                                                "SEPARATOR",
                                                "SHOW",
                                                "SIMILAR",
                                                "SYMMETRIC",
                                                "TEMP",
                                                "TEMPORARY",
                                                "TRAILING",
                                                "TRUE",
                                                "USING",
                                                "VACUUM",
                                                "VARIADIC",
                                                "VERBOSE",
                                                "VIRTUAL",
                                                "WINDOW",
                                                "WITHOUT",
                                                "XOR"});
    return words;
}

// Words after which "(" opens a list or a group rather than a function's arguments.
bool opensGroup(const SqlToken& token) {
    // formatTokens() keeps a space between these words and a "(" after them: "x IN (1, 2)" but
    // "LEFT(x, 1)". LEFT is reserved as well, so being reserved is not enough to tell the two
    // apart, hence a list of its own.
    static const QStringList words{QStringLiteral("AND"), QStringLiteral("OR"),   QStringLiteral("NOT"),
                                   QStringLiteral("IN"),  QStringLiteral("AS"),   QStringLiteral("ON"),
                                   QStringLiteral("IS"),  QStringLiteral("LIKE"), QStringLiteral("BETWEEN")};
    return token.kind == SqlToken::Kind::Word && words.contains(token.text, Qt::CaseInsensitive);
}

// A sign rather than an operator: nothing stands before it that it could combine with.
bool isSign(const std::vector<SqlToken>& tokens, size_t index, size_t begin) {
    const SqlToken& token = tokens[index];
    if (!(token.isSymbol(u"-") || token.isSymbol(u"+") || token.isSymbol(u"~")))
        return false;
    // At the start of the range there is no operand before the sign. Returning here also keeps the
    // lookup below from reading a token that belongs to something else, or from going below index
    // 0.
    if (index == begin)
        return true;
    const SqlToken& before = tokens[index - 1];
    // After a symbol other than ")" a value has yet to begin, so in "a - -1" the first minus is an
    // operator and the second a sign. A closing parenthesis ends a value, which makes the minus in
    // "(a) - 1" an operator. A reserved word such as DISTINCT also leaves the value to come, but
    // NULL is itself a value, so "NULL - 1" keeps the space after its minus.
    return (before.kind == SqlToken::Kind::Symbol && !before.isSymbol(u")")) ||
           (before.kind == SqlToken::Kind::Word && isReservedWord(before.text) && !before.isWord(u"NULL"));
}

// Gives one token's text without any spacing. Letter case is changed only for reserved words, so
// the names of columns and functions stay as they were typed.
QString written(const SqlToken& token, const SqlDialect& dialect) {
    switch (token.kind) {
    case SqlToken::Kind::Quoted:
        // Written from the bare value in the dialect's own quotes, whichever quotes the statement
        // used. The quotes stay even where quoteIdentifier() would leave them out.
        return dialect.quoted(token.value);
    case SqlToken::Kind::Word:
        return isReservedWord(token.text) ? token.text.toUpper() : token.text;
    default:
        return token.text;
    }
}

} // namespace

// Letter case does not matter: "select", "Select" and "SELECT" are all reserved. The answer does
// not depend on the dialect.
bool isReservedWord(const QString& word) {
    return reservedWords().contains(word.toUpper());
}

// A name stays plain only if it passes all four tests: its characters, both word lists, and the
// letter case the database would give it. One failure is enough to require quotes.
bool needsQuotes(const QString& name, const SqlDialect& dialect) {
    // Allows only ASCII letters, digits and underscores, with no digit in front. "Order Details",
    // "2024_sales" and a name with an accented letter all need quotes, and so does an empty name,
    // since the pattern asks for at least one character.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // The last test catches names that would be changed if written plainly. Where the database
    // turns plain names into lower case, "Klant" would be looked up as "klant", so it is quoted,
    // while "klant" can stand as it is.
    return !plain.match(name).hasMatch() || isReservedWord(name) ||
           otherReservedWords().contains(name.toUpper()) || dialect.plainName(name) != name;
}

// Expects the bare name. One that already has its quotes fails the pattern in needsQuotes() and
// would be quoted a second time.
QString quoteIdentifier(const QString& name, const SqlDialect& dialect) {
    return needsQuotes(name, dialect) ? dialect.quoted(name) : name;
}

// Quotes the parts one by one and joins them afterwards. A dot inside a part makes that part fail
// the pattern and get quotes, so it cannot be confused with the dots between the parts. Quoting
// the joined name instead would turn the whole chain into a single identifier. An empty list gives
// an empty text.
QString quoteName(const QStringList& parts, const SqlDialect& dialect) {
    QStringList quoted;
    for (const QString& part : parts)
        quoted << quoteIdentifier(part, dialect);
    return quoted.join(u'.');
}

// Writes the tokens [begin, end) in one fixed style, independent of the original spacing:
// "price*2" and "price  *  2" both become "price * 2". The parser relies on this when it compares
// the text of a GROUP BY or ORDER BY expression with that of a column, so a change in style must
// apply equally to both. The range must lie within the vector; an empty one gives an empty text.
QString formatTokens(const std::vector<SqlToken>& tokens, size_t begin, size_t end,
                     const SqlDialect& dialect) {
    QString text;
    for (size_t i = begin; i < end; ++i) {
        const SqlToken& token = tokens[i];
        // The first token gets no space before it, and the token in front of the range is not
        // looked at.
        if (i > begin) {
            const SqlToken& before = tokens[i - 1];
            // A space is the rule and these are the exceptions. For the tokens of "round( -a , 2
            // )" the "(" follows a function's name, the minus follows "(", a follows a sign, and
            // the comma and ")" are tight by themselves. Only the 2 gets a space, which gives
            // "round(-a, 2)". The sign test is applied to the token before, with the same begin,
            // so a sign that opens the range is recognised too.
            const bool tight = token.isSymbol(u".") || token.isSymbol(u",") || token.isSymbol(u")") ||
                               before.isSymbol(u".") || before.isSymbol(u"(") ||
                               isSign(tokens, i - 1, begin) ||
                               (token.isSymbol(u"(") && before.isIdentifier() && !opensGroup(before));
            if (!tight)
                text += u' ';
        }
        // COUNT is not in the reserved list, so written() alone would leave its letter case as
        // typed. It is put in capitals only when "(" follows, so a column that happens to be
        // called count keeps its spelling. The check of i + 1 against end comes before the lookup
        // and keeps it inside the range. With capitals in both places, count(DISTINCT x) in the
        // SELECT list matches COUNT(DISTINCT x) in ORDER BY.
        const bool aggregateCall = token.kind == SqlToken::Kind::Word && i + 1 < end &&
                                   tokens[i + 1].isSymbol(u"(") &&
                                   aggregateNamed(token.text) != Aggregate::None;
        text += aggregateCall ? token.text.toUpper() : written(token, dialect);
    }
    return text;
}

} // namespace ordexa::querybuilder
