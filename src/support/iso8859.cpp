/*
 * Escapes text character by character, choosing by the ANSI code, not the Unicode value, between
 * the plain character and a numeric reference.
 */
#include "support/iso8859.h"

#include "support/codepage.h"
#include "support/exceptions.h"

namespace ordexa {

Tiso8859& Tiso8859::instance() {
    static Tiso8859 iso;
    return iso;
}

QString Tiso8859::CharRef(int code) const {
    // Pads with zeros: 9 gives "&#009;".
    return QStringLiteral("&#%1;").arg(code, 3, 10, QLatin1Char('0'));
}

QString Tiso8859::EncodeChar(QChar c) const {
    const unsigned char code = codepage::ansiCode(c);
    switch (code) {
    case '"':
    case '&':
    case '\'':
    case '<':
    case '>':
    case 127:
        return CharRef(code);
    default:
        // The plain character is rebuilt from the code, so one that the ANSI page lacks comes out
        // as its substitute.
        return code < 32 || code >= 128 ? CharRef(code) : QString(QChar(char16_t(code)));
    }
}

QString Tiso8859::EncodeText(const QString& text) const {
    if (text.size() > MaxTextLength)
        throw ERangeError(QStringLiteral("Range check error"));
    QString encoded;
    encoded.reserve(text.size());
    for (const QChar c : text)
        encoded += EncodeChar(c);
    return encoded;
}

} // namespace ordexa
