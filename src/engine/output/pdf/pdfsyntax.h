#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace ordexa::engine::pdf {

// The PDF's tokens, appended to a byte buffer: what every object and content stream is written
// with. Numbers are written fast and short (no exponent, trailing zeros dropped), since a page of
// a list holds thousands of them.

// A number rounded to `decimals` places (at most 6).
void appendNumber(QByteArray& out, double value, int decimals = 3);
void appendInteger(QByteArray& out, qint64 value);
// Four hex digits of a 16-bit value: a CMap's codes and UTF-16 units.
void appendHex16(QByteArray& out, quint32 value);
// A text string of the document information or of marked content: plain ASCII as a literal
// string, anything else as UTF-16BE with its byte-order mark.
void appendTextString(QByteArray& out, const QString& text);
// A two-byte code inside a literal string, its bytes as they are but for the few a literal
// string must escape: half the size of hex, and it compresses better.
void appendCode16(QByteArray& out, quint32 value);
// A date string "(D:yyyyMMddHHmmssZ)", in UTC.
QByteArray pdfDate(const QDateTime& time);
// An object reference "n 0 R".
void appendReference(QByteArray& out, int object);

} // namespace ordexa::engine::pdf
