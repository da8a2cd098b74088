/*
 * Turns text, mailboxes and file names into ASCII values for mail headers. Short printable ASCII
 * stays readable; other text becomes base64 encoded words, and file names are percent-encoded. The
 * nameLength argument is the room that the header name takes on the first line.
 */
#include "mail/headerencoding.h"

#include "mail/mailbox.h"
#include "support/exceptions.h"

#include <QByteArrayList>

namespace ordexa::mail {

namespace {

constexpr qsizetype kLineLength = 78;
// 42 bytes give 56 characters of base64: a word with its "=?UTF-8?B?" and "?=" takes 68, which
// fits behind the longest header name used here ("Subject: ") and within RFC 2047's 75.
constexpr qsizetype kBytesPerWord = 42;

bool isPrintableAscii(QStringView text) {
    for (const QChar c : text)
        if (c < u' ' || c > u'~')
            return false;
    return true;
}

// Encoded words, each holding whole characters, joined by folding white space.
QByteArray encodedWords(const QString& text) {
    QByteArrayList words;
    QByteArray chunk;
    const auto flush = [&] {
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair is taken as one character, since half of it has no valid UTF-8 form.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        // Closes the word before it overflows: after 41 bytes, a two-byte character starts the
        // next one.
        if (chunk.size() + character.size() > kBytesPerWord)
            flush();
        chunk += character;
    }
    // Empty text still gives one word, so the result is never empty.
    if (!chunk.isEmpty() || words.isEmpty())
        flush();
    return words.join("\r\n ");
}

bool isAttributeChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           QByteArrayView("!#$&+-.^_`|~").contains(c);
}

} // namespace

void requireSingleLine(const QString& text, const QString& what) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            throw Exception(what + QStringLiteral(" bevat een regeleinde of stuurteken"));
}

QByteArray encodeUnstructured(const QString& text, qsizetype nameLength) {
    // Plain text with "=?" in it could be read as an encoded word, so it is encoded as well.
    if (isPrintableAscii(text) && nameLength + text.size() <= kLineLength && !text.contains(u"=?"))
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray encodeMailbox(const Mailbox& mailbox, qsizetype nameLength) {
    const QByteArray address = mailbox.address.toLatin1();
    if (mailbox.displayName.isEmpty())
        return address;
    const QByteArray angleAddress = '<' + address + '>';
    // Backslashes are doubled first; the other order would also double those added before the
    // quotes.
    const QByteArray quoted =
        '"' + mailbox.displayName.toLatin1().replace('\\', "\\\\").replace('"', "\\\"") + '"';
    if (isPrintableAscii(mailbox.displayName) &&
        nameLength + quoted.size() + 1 + angleAddress.size() <= kLineLength)
        return quoted + ' ' + angleAddress;
    const QByteArray words = encodedWords(mailbox.displayName);
    // Without a line break lastIndexOf() gives -1, so the start is 0 and the header name counts
    // towards the line.
    const qsizetype lastLineStart = words.lastIndexOf('\n') + 1;
    const qsizetype lastLine = words.size() - lastLineStart + (lastLineStart == 0 ? nameLength : 0);
    const bool fits = lastLine + 1 + angleAddress.size() <= kLineLength;
    return words + (fits ? " " : "\r\n ") + angleAddress;
}

QByteArray fileNameParameter(const QByteArray& parameter, const QString& fileName) {
    if (isPrintableAscii(fileName) && !fileName.contains(u'"') && !fileName.contains(u'\\'))
        return parameter + "=\"" + fileName.toLatin1() + '"';
    // The extended form names its character set and writes other bytes as two hex digits: é
    // becomes %C3%A9.
    QByteArray encoded = parameter + "*=UTF-8''";
    for (const char c : fileName.toUtf8()) {
        if (isAttributeChar(c))
            encoded += c;
        else
            encoded += '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
    return encoded;
}

} // namespace ordexa::mail
