/*
 * Helpers for text, paths and printer lines. The only state is the page height callback, which
 * must be set before PageLineHeight can succeed and is asked again at each call.
 */
#include "support/kor.h"

#include "support/codepage.h"
#include "support/exceptions.h"

namespace ordexa {

Tkor& Tkor::instance() {
    static Tkor kor;
    return kor;
}

// Expects OEM bytes that were read as ANSI: toAnsi recovers the bytes, which are then decoded as
// OEM. With pages 1252 and 850, byte 0x82 arrives as a low quote and leaves as "é".
QString Tkor::OemToAnsi(const QString& text) const {
    return codepage::fromAnsi(OemToAnsi(QByteArrayView(codepage::toAnsi(text))));
}

QByteArray Tkor::OemToAnsi(QByteArrayView bytes) const {
    return codepage::toAnsi(codepage::decode(bytes, codepage::oemCodePage()));
}

int Tkor::PageLineHeight(int n) const {
    if (n == 0)
        throw EDivByZero(QStringLiteral("Division by zero"));
    if (!m_printableHeight)
        throw EPrinter(QStringLiteral("There is no current printer"));
    return m_printableHeight() / n;
}

void Tkor::setPrintableHeightSource(std::function<int()> source) {
    m_printableHeight = std::move(source);
}

QChar Tkor::LastChar(const QString& text) const {
    return text.isEmpty() ? QChar() : text.back();
}

QString Tkor::AddBackslash(const QString& path) const {
    // An empty path yields a null character, which is no delimiter, so the result is "/".
    const QChar last = LastChar(path);
    if (last == u'/' || last == u'\\')
        return path;
    return path + u'/';
}

QString Tkor::FieldAt(const QString& text, QChar separator, int number) const {
    QString field;
    int current = 0;
    // Stops once past the wanted field: number 1 of "a;b;c" is "b". A negative number gives an
    // empty text.
    for (qsizetype i = 0; i < text.size() && current <= number; ++i) {
        if (text[i] == separator)
            ++current;
        else if (current == number)
            field += text[i];
    }
    return field;
}

} // namespace ordexa
