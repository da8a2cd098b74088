#pragma once

#include "engine/output/pdf/pdfbytebuffer.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cmath>

namespace ordexa::engine::pdf {

// The PDF's tokens, appended to a byte buffer: what every object and content stream is written
// with. Numbers are written fast and short (no exponent, trailing zeros dropped), since a page of
// a list holds thousands of them.

// The longest number writeNumber writes, sign and point included.
constexpr int MaxNumberLength = 28;
// The longest glyph code writeCode16 writes (both bytes escaped).
constexpr int MaxCodeLength = 4;

// std::round, to the same bits (halves away from zero, the sign of a zero kept), without its
// library call: the writer rounds every number of every line it writes.
inline double roundHalfAway(double value) {
    constexpr double Integral = 4503599627370496.0; // 2^52: from here on every double is whole
    if (!(std::abs(value) < Integral))
        return std::round(value);
    double whole = std::copysign(double(qint64(value)), value);
    if (std::abs(value - whole) >= 0.5)
        whole += std::copysign(1.0, value);
    return whole;
}

// A number rounded to `decimals` places (at most 6).
void appendNumber(QByteArray& out, double value, int decimals = 3);
// The same into a buffer with room for MaxNumberLength characters; returns the end.
char* writeNumber(char* out, double value, int decimals = 3);
inline void appendNumber(ByteBuffer& out, double value, int decimals = 3) {
    out.endAt(writeNumber(out.room(MaxNumberLength), value, decimals));
}
void appendInteger(QByteArray& out, qint64 value);
// Two hex digits of a byte: a CMap's codes.
void appendHex8(QByteArray& out, quint32 value);
// Four hex digits of a 16-bit value: UTF-16 units.
void appendHex16(QByteArray& out, quint32 value);
// A text string of the document information or of marked content: plain ASCII as a literal
// string, anything else as UTF-16BE with its byte-order mark.
void appendTextString(QByteArray& out, const QString& text);
// A one-byte glyph code inside a literal string, as it is but for the few bytes a literal string
// must escape (half the size of hex, and it compresses better), into a buffer with room for
// MaxCodeLength bytes; returns the end. Inline: a page of a list writes thousands of them, nearly
// all without an escape.
inline char* writeCode(char* out, char byte) {
    // A bare carriage return would be read as a line end, which a string turns into a line feed.
    if (byte == '(' || byte == ')' || byte == '\\') {
        *out++ = '\\';
    } else if (byte == '\r') {
        *out++ = '\\';
        *out++ = 'r';
        return out;
    }
    *out++ = byte;
    return out;
}
// A two-byte code, the first byte first.
inline char* writeCode16(char* out, quint32 value) {
    out = writeCode(out, char((value >> 8) & 0xFF));
    return writeCode(out, char(value & 0xFF));
}
// A date string "(D:yyyyMMddHHmmssZ)", in UTC.
QByteArray pdfDate(const QDateTime& time);
// An object reference "n 0 R".
void appendReference(QByteArray& out, int object);

} // namespace ordexa::engine::pdf
