/*
 * Turns values into PDF tokens, appended to a byte array or written into a buffer the caller
 * provides. Numbers bypass floating-point formatting: they are scaled by a power of ten, rounded
 * to an integer and split into whole and fractional digits. References build on the integer
 * writer, and text outside printable ASCII on the four-digit hex writer. Nothing is kept between
 * calls.
 */
#include "engine/output/pdf/pdfsyntax.h"

#include <charconv>
#include <cmath>

namespace ordexa::engine::pdf {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";
constexpr qint64 Powers[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

} // namespace

void appendInteger(QByteArray& out, qint64 value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end - digits);
}

namespace {

// The digits of a number scaled by 10^Decimals, its trailing zeros dropped: the places a constant,
// so that the divisions are multiplications.
template <int Decimals> char* writeScaled(char* out, qint64 scaled) {
    constexpr qint64 Scale = Powers[Decimals];
    // Without its sign the value yields non-negative digits below. One that rounded to zero comes
    // out as 0, with no minus.
    if (scaled < 0) {
        *out++ = '-';
        scaled = -scaled;
    }
    out = std::to_chars(out, out + 20, scaled / Scale).ptr;
    qint64 fraction = scaled % Scale;
    if (fraction == 0)
        return out;
    // The remainder has no leading zeros, so its places are counted apart: 12.05 at three decimals
    // arrives as 12050, leaves 50, shrinks to 5 with two places, and is filled from the right as
    // 05.
    int places = Decimals;
    while (fraction % 10 == 0) {
        fraction /= 10;
        --places;
    }
    *out++ = '.';
    for (int i = places - 1; i >= 0; --i) {
        out[i] = char('0' + fraction % 10);
        fraction /= 10;
    }
    return out + places;
}

} // namespace

char* writeNumber(char* out, double value, int decimals) {
    if (!std::isfinite(value))
        value = 0;
    decimals = qBound(0, decimals, 6);
    const double scale = double(Powers[decimals]);
    // The scaled value must fit its integer; no page holds a number near this.
    const double limit = 9e18 / scale;
    // The bound also stays clear of the smallest qint64, whose negation in writeScaled would
    // overflow.
    value = qBound(-limit, value, limit);
    const qint64 scaled = qint64(roundHalfAway(value * scale));
    switch (decimals) {
    case 0:
        return writeScaled<0>(out, scaled);
    case 1:
        return writeScaled<1>(out, scaled);
    case 2:
        return writeScaled<2>(out, scaled);
    case 3:
        return writeScaled<3>(out, scaled);
    case 4:
        return writeScaled<4>(out, scaled);
    case 5:
        return writeScaled<5>(out, scaled);
    default:
        return writeScaled<6>(out, scaled);
    }
}

void appendNumber(QByteArray& out, double value, int decimals) {
    char number[MaxNumberLength];
    out.append(number, writeNumber(number, value, decimals) - number);
}

void appendHex8(QByteArray& out, quint32 value) {
    const char digits[2] = {HexDigits[(value >> 4) & 15], HexDigits[value & 15]};
    out.append(digits, 2);
}

void appendHex16(QByteArray& out, quint32 value) {
    const char digits[4] = {HexDigits[(value >> 12) & 15], HexDigits[(value >> 8) & 15],
                            HexDigits[(value >> 4) & 15], HexDigits[value & 15]};
    out.append(digits, 4);
}

void appendTextString(QByteArray& out, const QString& text) {
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() >= 0x20 && c.unicode() < 0x7F;
    // Control characters fail the test too, so the literal form only has to escape parentheses and
    // the backslash. An empty text becomes ().
    if (ascii) {
        out.append('(');
        for (QChar c : text) {
            const char ch = char(c.unicode());
            if (ch == '(' || ch == ')' || ch == '\\')
                out.append('\\');
            out.append(ch);
        }
        out.append(')');
        return;
    }
    out.append("<FEFF");
    // Goes by UTF-16 units, so a character beyond U+FFFF is written as its surrogate pair.
    for (QChar c : text)
        appendHex16(out, c.unicode());
    out.append('>');
}

QByteArray pdfDate(const QDateTime& time) {
    return "(D:" + time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z)";
}

void appendReference(QByteArray& out, int object) {
    appendInteger(out, object);
    out.append(" 0 R");
}

} // namespace ordexa::engine::pdf
