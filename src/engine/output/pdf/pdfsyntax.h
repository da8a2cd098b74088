#pragma once

#include <QByteArray>
#include <QString>

namespace ordexa::engine::pdf {

// The PDF's tokens, appended to a byte buffer: what every object and content stream is written
// with. Numbers are written fast and short (no exponent, trailing zeros dropped), since a page of
// a list holds thousands of them.

// A number rounded to `decimals` places (at most 6).
void appendNumber(QByteArray& out, double value, int decimals = 3);
void appendInteger(QByteArray& out, qint64 value);
// Two hex digits per byte of a 16-bit value, big-endian: a glyph id of an Identity-H font.
void appendHex16(QByteArray& out, quint32 value);
// A text string of the document information or of marked content: plain ASCII as a literal
// string, anything else as UTF-16BE with its byte-order mark.
void appendTextString(QByteArray& out, const QString& text);
// An object reference "n 0 R".
void appendReference(QByteArray& out, int object);

} // namespace ordexa::engine::pdf
