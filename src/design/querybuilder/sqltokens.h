#pragma once

#include "support/exceptions.h"

#include <QString>
#include <vector>

namespace ordexa::querybuilder {

// A statement the diagram cannot read. `position` is where the parser stood: one past the end
// of the offending token, counted from 1, so the token starts at position - length - 1.
class ESqlParseError : public Exception {
public:
    ESqlParseError(const QString& message, int position, const QString& token)
        : Exception(message), m_position(position), m_token(token) {}
    QString className() const override { return QStringLiteral("ESqlParseError"); }
    int position() const { return m_position; }
    const QString& token() const { return m_token; }

private:
    int m_position;
    QString m_token;
};

struct SqlToken {
    enum class Kind {
        Word,   // a plain identifier or keyword
        Quoted, // [name], "name" or `name`, whatever the dialect
        String, // 'text' or N'text' (or "text" where that is a text), as written
        Number,
        Parameter, // :name or @name
        Symbol,    // operators and punctuation: = <> <= >= != !< !> ( ) , . ; + - * / % & | ^ ~
        Comment,
        End,
    };
    Kind kind = Kind::End;
    QString text;  // as written
    QString value; // identifiers without their quotes; otherwise the text
    int start = 0; // from 0
    int length = 0;

    bool isSymbol(QStringView symbol) const { return kind == Kind::Symbol && text == symbol; }
    // A plain word equal to `keyword` without regard to case.
    bool isWord(QStringView keyword) const {
        return kind == Kind::Word && text.compare(keyword, Qt::CaseInsensitive) == 0;
    }
    bool isIdentifier() const { return kind == Kind::Word || kind == Kind::Quoted; }
};

// The statement's tokens, comments included, ending with one End token; "..." a name, or a
// String where the database reads it as a text. ESqlParseError for an unterminated quote or
// comment and for a character that belongs to no token.
std::vector<SqlToken> tokenizeSql(const QString& sql, bool doubleQuotedText = false);

// An ESqlParseError that points at `token`.
[[noreturn]] void failAt(const SqlToken& token, const QString& message);

} // namespace ordexa::querybuilder
