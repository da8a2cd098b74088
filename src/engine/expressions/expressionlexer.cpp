/*
 * Turns expression or script text into a flat list of tokens that remember their offsets.
 * Lexer::run alternates between skipping blanks and comments and reading one token until the text
 * is used up. The readers share the cursor m_pos and move it past what they consumed before they
 * build a token, since its end is taken from there. Bracketed text stays one token with raw
 * contents, so whoever parses it must tokenize it again. The first fault ends the run with an
 * exception.
 */
#include "engine/expressions/expressionlexer.h"

#include "engine/expressions/expressionfault.h"

#include <QSet>

namespace ordexa::engine {

namespace {

// Offset after the quoted text that starts at `open` (a doubled quote stands for itself), -1
// when it is not closed.
qsizetype skipQuoted(QStringView text, qsizetype open) {
    const QChar quote = text[open];
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] != quote)
            continue;
        // In 'it''s' the quote at offset 3 is followed by another, so both are passed over; the
        // one at offset 6 closes the text and 7 is returned.
        if (i + 1 < text.size() && text[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    return -1;
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}
bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}
// ASCII digits only, unlike isNamePart, so a digit of another script starts neither a number nor a
// name and is reported as an unexpected character.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

class Lexer {
public:
    // Keeps a reference, so the source must outlive the lexer.
    explicit Lexer(const QString& source) : m_text(source) {}

    QList<Token> run() {
        QList<Token> tokens;
        for (;;) {
            skipBlanksAndComments();
            if (m_pos >= m_text.size())
                break;
            tokens.append(next());
        }
        // The End token is added even for an empty source, so the list has at least one element;
        // TokenCursor::peek relies on that.
        tokens.append(Token{TokenKind::End, QString(), m_text.size(), m_text.size()});
        return tokens;
    }

private:
    // Past the end this gives a null character, which is no digit, name part or symbol, so
    // lookahead needs no bounds check.
    QChar at(qsizetype pos) const { return pos < m_text.size() ? m_text[pos] : QChar(); }

    void skipBlanksAndComments() {
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            if (c.isSpace()) {
                ++m_pos;
            } else if (c == u'/' && at(m_pos + 1) == u'/') {
                while (m_pos < m_text.size() && m_text[m_pos] != u'\n')
                    ++m_pos;
            } else if (c == u'{') {
                skipComment(u"}", 1);
            } else if (c == u'(' && at(m_pos + 1) == u'*') {
                skipComment(u"*)", 2);
            } else {
                return;
            }
        }
    }

    void skipComment(QStringView closing, qsizetype openingLength) {
        // The search starts behind the opening mark, so the "*" of "(*)" cannot also close the
        // comment. The first closing mark ends it: comments do not nest.
        const qsizetype close = m_text.indexOf(closing, m_pos + openingLength);
        if (close < 0)
            fail(QStringLiteral("comment is not closed"), m_pos);
        m_pos = close + closing.size();
    }

    Token make(TokenKind kind, QString text, qsizetype start) const {
        return {kind, std::move(text), start, m_pos};
    }

    Token next() {
        const qsizetype start = m_pos;
        const QChar c = m_text[m_pos];
        if (isDigit(c))
            return number();
        if (isNameStart(c)) {
            while (m_pos < m_text.size() && isNamePart(m_text[m_pos]))
                ++m_pos;
            return make(TokenKind::Name, m_text.mid(start, m_pos - start), start);
        }
        if (c == u'\'' || c == u'"')
            return quoted();
        // The token's text leaves out the brackets, but its position is that of the "[", so the
        // contents begin at position + 1.
        if (c == u'[') {
            const qsizetype close = findClosingBracket(m_text, start);
            if (close < 0)
                fail(QStringLiteral("\"[\" is not closed"), start);
            m_pos = close + 1;
            return make(TokenKind::Bracket, m_text.mid(start + 1, close - start - 1), start);
        }
        // Tried before the single characters, otherwise "<=" would come out as "<" and "=".
        static const QStringView twoCharSymbols[] = {u":=", u"<>", u"<=", u">="};
        for (QStringView symbol : twoCharSymbols) {
            if (QStringView(m_text).mid(start).startsWith(symbol)) {
                m_pos += 2;
                return make(TokenKind::Symbol, symbol.toString(), start);
            }
        }
        if (QStringView(u"+-*/=<>(),.;:").contains(c)) {
            ++m_pos;
            return make(TokenKind::Symbol, QString(c), start);
        }
        fail(QStringLiteral("unexpected character \"%1\"").arg(c), start);
    }

    Token number() {
        const qsizetype start = m_pos;
        auto digits = [this] {
            while (m_pos < m_text.size() && isDigit(m_text[m_pos]))
                ++m_pos;
        };
        digits();
        bool isFloat = false;
        // The point belongs to the number only when a digit follows; in "1.x" it is left for the
        // next token.
        if (at(m_pos) == u'.' && isDigit(at(m_pos + 1))) {
            isFloat = true;
            ++m_pos;
            digits();
        }
        if ((at(m_pos) == u'e' || at(m_pos) == u'E')) {
            qsizetype exponent = m_pos + 1;
            if (at(exponent) == u'+' || at(exponent) == u'-')
                ++exponent;
            // Without a digit the cursor stays on the "e", so "2e" and "2e+" end as an invalid
            // number below.
            if (isDigit(at(exponent))) {
                isFloat = true;
                m_pos = exponent;
                digits();
            }
        }
        // Rejects "12ab" as a whole instead of splitting it into 12 and a name.
        if (isNamePart(at(m_pos)))
            fail(QStringLiteral("invalid number"), start);
        const QString text = m_text.mid(start, m_pos - start);
        // Digits beyond the qint64 range become a Float: 9223372036854775807 is an Integer,
        // 9223372036854775808 is not.
        bool fitsInteger = false;
        if (!isFloat)
            text.toLongLong(&fitsInteger);
        return make(fitsInteger ? TokenKind::Integer : TokenKind::Float, text, start);
    }

    Token quoted() {
        const qsizetype start = m_pos;
        const QChar quote = m_text[start];
        const qsizetype after = skipQuoted(m_text, start);
        if (after < 0)
            fail(quote == u'\'' ? QStringLiteral("text is not closed")
                                : QStringLiteral("quoted name is not closed"),
                 start);
        m_pos = after;
        // For 'it''s' the length is 7 - 0 - 2 = 5, which drops the outer quotes; the doubled one
        // inside is then reduced to one.
        QString value = m_text.mid(start + 1, after - start - 2);
        value.replace(QString(2, quote), QString(quote));
        return make(quote == u'\'' ? TokenKind::String : TokenKind::QuotedName, value, start);
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

} // namespace

qsizetype findClosingBracket(QStringView text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        // Brackets inside quotes do not count. A quote that is never closed makes the bracket
        // count as unclosed too.
        if (c == u'\'' || c == u'"') {
            const qsizetype after = skipQuoted(text, i);
            if (after < 0)
                return -1;
            // One before the end of the quoted text, because the loop adds one.
            i = after - 1;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

QList<Token> tokenize(const QString& source) {
    return Lexer(source).run();
}

bool isReservedWord(const QString& name) {
    // "true" and "false" are not listed; the parser turns them into literals before it asks here.
    static const QSet<QString> words = {
        QStringLiteral("AND"),  QStringLiteral("OR"),    QStringLiteral("NOT"),   QStringLiteral("DIV"),
        QStringLiteral("MOD"),  QStringLiteral("BEGIN"), QStringLiteral("END"),   QStringLiteral("IF"),
        QStringLiteral("THEN"), QStringLiteral("ELSE"),  QStringLiteral("WHILE"), QStringLiteral("DO"),
    };
    return words.contains(name.toUpper());
}

} // namespace ordexa::engine
