/*
 * Cuts an SQL text into tokens in one pass from left to right. tokenizeSql builds a Tokenizer
 * whose run() skips white space and lets next() read one token at a time until the text is used
 * up. The readers share the position m_at: they move it past what they recognise, and make() then
 * cuts the token out between its start and m_at. Errors leave as an exception through failAt, so a
 * caller gets the full list or none.
 */
#include "design/querybuilder/sqltokens.h"

#include <QStringList>

namespace ordexa::querybuilder {

namespace {

bool isWordStart(QChar c) {
    return c.isLetter() || c == u'_' || c == u'#';
}

// "$" and "@" may continue a word but not start one: a$1 is one word, while a leading "@" is left
// for the parameter branch in next().
bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@';
}

class Tokenizer {
public:
    Tokenizer(const QString& sql, bool doubleQuotedText) : m_sql(sql), m_doubleQuotedText(doubleQuotedText) {}

    std::vector<SqlToken> run() {
        std::vector<SqlToken> tokens;
        skipSpace();
        while (m_at < m_sql.size()) {
            tokens.push_back(next());
            skipSpace();
        }
        // The End token is empty and sits just behind the last character, so an error raised at it
        // reports the text's size plus 1.
        tokens.push_back({SqlToken::Kind::End, QString(), QString(), int(m_sql.size()), 0});
        return tokens;
    }

private:
    // Past the end this gives a null character, which is no digit, letter or quote, so the readers
    // can look ahead without checking the size.
    QChar at(qsizetype offset = 0) const {
        return m_at + offset < m_sql.size() ? m_sql.at(m_at + offset) : QChar();
    }

    void skipSpace() {
        while (m_at < m_sql.size() && m_sql.at(m_at).isSpace())
            ++m_at;
    }

    // Call this only after m_at has moved past the token, as the length is m_at - start. A null
    // value means that the value equals the text.
    SqlToken make(SqlToken::Kind kind, qsizetype start, QString value = QString()) const {
        SqlToken token{kind, m_sql.mid(start, m_at - start), std::move(value), int(start), int(m_at - start)};
        if (token.value.isNull())
            token.value = token.text;
        return token;
    }

    // Reads up to the closing `close`; a doubled `close` stands for itself.
    QString readQuoted(QChar close, qsizetype start, const QString& what) {
        // The caller has already stepped over the opening quote. For [a]]b] the loop adds a, takes
        // "]]" as one "]", adds b and stops at the last "]", giving a]b.
        QString value;
        while (true) {
            if (m_at >= m_sql.size()) {
                // m_at is at the end here, so the reported token runs from the opening quote
                // through the rest of the text.
                const SqlToken partial = make(SqlToken::Kind::Symbol, start);
                failAt(partial, QStringLiteral("Unterminated %1").arg(what));
            }
            const QChar c = m_sql.at(m_at++);
            if (c != close) {
                value += c;
            } else if (at() == close) {
                value += c;
                ++m_at;
            } else {
                return value;
            }
        }
    }

    SqlToken next() {
        const qsizetype start = m_at;
        const QChar c = at();
        // The order of these branches matters: comments must come before the operators "-" and
        // "/", and the N of N'text' before plain words, or it would become a word followed by a
        // text.
        if (c == u'-' && at(1) == u'-') {
            while (m_at < m_sql.size() && m_sql.at(m_at) != u'\n')
                ++m_at;
            return make(SqlToken::Kind::Comment, start);
        }
        if (c == u'/' && at(1) == u'*') {
            const qsizetype end = m_sql.indexOf(QStringLiteral("*/"), m_at + 2);
            m_at = end < 0 ? m_sql.size() : end + 2;
            if (end < 0)
                failAt(make(SqlToken::Kind::Comment, start), QStringLiteral("Unterminated comment"));
            return make(SqlToken::Kind::Comment, start);
        }
        if (c == u'\'' || ((c == u'N' || c == u'n') && at(1) == u'\'')) {
            m_at += c == u'\'' ? 1 : 2;
            // Only the move of m_at counts here; the unquoted result is dropped because a String
            // token keeps its text as written.
            readQuoted(u'\'', start, QStringLiteral("text"));
            return make(SqlToken::Kind::String, start);
        }
        if (c == u'"' && m_doubleQuotedText) {
            ++m_at;
            readQuoted(u'"', start, QStringLiteral("text"));
            return make(SqlToken::Kind::String, start);
        }
        if (c == u'[') {
            ++m_at;
            const QString value = readQuoted(u']', start, QStringLiteral("name"));
            return make(SqlToken::Kind::Quoted, start, value);
        }
        if (c == u'"' || c == u'`') {
            ++m_at;
            const QString value = readQuoted(c, start, QStringLiteral("name"));
            return make(SqlToken::Kind::Quoted, start, value);
        }
        if (c.isDigit() || (c == u'.' && at(1).isDigit()))
            return number(start);
        // The test for a second "@" is needed because isWordChar accepts "@". A name such as @@x
        // therefore falls through to symbol() and ends in its error.
        if ((c == u':' || c == u'@') && isWordChar(at(1)) && at(1) != u'@') {
            ++m_at;
            while (isWordChar(at()))
                ++m_at;
            return make(SqlToken::Kind::Parameter, start);
        }
        if (isWordStart(c)) {
            while (isWordChar(at()))
                ++m_at;
            return make(SqlToken::Kind::Word, start);
        }
        return symbol(start);
    }

    SqlToken number(qsizetype start) {
        while (at().isDigit())
            ++m_at;
        if (at() == u'.') {
            ++m_at;
            while (at().isDigit())
                ++m_at;
        }
        // The exponent counts only when a digit follows, so 1e gives the number 1 and the word e.
        // The step of two passes "e" and a sign or first digit: in 2e+5 it passes "e+", and the
        // loop takes the 5.
        if ((at() == u'e' || at() == u'E') &&
            (at(1).isDigit() || ((at(1) == u'+' || at(1) == u'-') && at(2).isDigit()))) {
            m_at += 2;
            while (at().isDigit())
                ++m_at;
        }
        return make(SqlToken::Kind::Number, start);
    }

    SqlToken symbol(qsizetype start) {
        static const QStringList pairs{QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                       QStringLiteral("!="), QStringLiteral("!<"), QStringLiteral("!>")};
        // Pairs are tried before single characters, otherwise "<=" would come out as "<" and "=".
        const QString two = m_sql.mid(m_at, 2);
        if (pairs.contains(two)) {
            m_at += 2;
            return make(SqlToken::Kind::Symbol, start);
        }
        static const QString singles = QStringLiteral("=<>(),.;+-*/%&|^~");
        ++m_at;
        const SqlToken token = make(SqlToken::Kind::Symbol, start);
        if (!singles.contains(token.text))
            failAt(token, QStringLiteral("Unexpected character \"%1\"").arg(token.text));
        return token;
    }

    // A reference, not a copy: the text has to outlive the Tokenizer, which tokenizeSql ensures by
    // running it within one expression.
    const QString& m_sql;
    const bool m_doubleQuotedText;
    qsizetype m_at = 0;
};

} // namespace

std::vector<SqlToken> tokenizeSql(const QString& sql, bool doubleQuotedText) {
    return Tokenizer(sql, doubleQuotedText).run();
}

void failAt(const SqlToken& token, const QString& message) {
    // A token of length 3 starting at 7 gives 7 + 3 + 1 = 11, from which 11 - 3 - 1 leads back to
    // 7.
    throw ESqlParseError(message, token.start + token.length + 1, token.text);
}

} // namespace ordexa::querybuilder
