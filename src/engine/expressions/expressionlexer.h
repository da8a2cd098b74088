#pragma once

#include <QList>
#include <QString>

namespace ordexa::engine {

enum class TokenKind { End, Integer, Float, String, QuotedName, Name, Bracket, Symbol };

struct Token {
    TokenKind kind = TokenKind::End;
    QString text;           // string contents, name, bracket contents, symbol or number as written
    qsizetype position = 0; // offset of the token's first character
    qsizetype end = 0;      // offset after its last character

    bool isSymbol(QStringView symbol) const { return kind == TokenKind::Symbol && text == symbol; }
    bool isKeyword(QStringView word) const {
        return kind == TokenKind::Name && text.compare(word, Qt::CaseInsensitive) == 0;
    }
};

// The index of the "]" that closes the "[" at `open`, passing over nested brackets and quoted
// texts; -1 when nothing closes it.
qsizetype findClosingBracket(QStringView text, qsizetype open);

// The tokens of an expression or a script, ending with an End token. Pascal comments ({ },
// (* *) and //) are skipped. Throws ExpressionFault with the position of a bad character.
QList<Token> tokenize(const QString& source);

// Words that never name a variable.
bool isReservedWord(const QString& name);

} // namespace ordexa::engine
