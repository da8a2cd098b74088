/*
 * Turns texts that XML cannot carry into escaped ones and back. One test per code unit decides
 * both whether a text needs escaping and which units are replaced, so the two answers agree. The
 * reverse direction refuses malformed input instead of passing it through. The escaped form
 * carries no mark of its own, so the caller has to record which texts were escaped.
 */
#include "engine/model/layouttext.h"

namespace ordexa::engine::layouttext {

namespace {

constexpr int kHexDigits = 4;

// Whether the code unit at `i` is one XML 1.0 has no place for.
bool unrepresentable(QStringView text, qsizetype i) {
    const char16_t unit = text[i].unicode();
    if (unit < 0x20)
        return unit != u'\t' && unit != u'\n' && unit != u'\r';
    if (unit == 0xFFFE || unit == 0xFFFF)
        return true;
    // A surrogate is judged with its neighbour: both halves of a proper pair pass and are copied
    // unchanged, while a high half at the end or a low half at the start counts as lone.
    if (QChar::isHighSurrogate(unit))
        return i + 1 >= text.size() || !QChar::isLowSurrogate(text[i + 1].unicode());
    if (QChar::isLowSurrogate(unit))
        return i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode());
    return false;
}

int hexValue(QChar digit) {
    const char16_t c = digit.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

} // namespace

bool needsEscape(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i)
        if (unrepresentable(text, i))
            return true;
    return false;
}

QString escaped(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\')
            result += QStringLiteral("\\\\");
        else if (unrepresentable(text, i))
            result += QStringLiteral("\\u") +
                      QString::number(text[i].unicode(), 16).rightJustified(kHexDigits, u'0').toUpper();
        else
            result += text[i];
    }
    return result;
}

std::optional<QString> unescaped(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\\') {
            result += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == u'\\') {
            result += u'\\';
            ++i;
            continue;
        }
        // The last digit sits at i + 5, so an escape cut short by the end of the text fails here.
        if (i + 1 + kHexDigits >= text.size() || text[i + 1] != u'u')
            return std::nullopt;
        char16_t unit = 0;
        for (const QChar digit : text.mid(i + 2, kHexDigits)) {
            const int value = hexValue(digit);
            if (value < 0)
                return std::nullopt;
            // Four digits just fill 16 bits: 00E9 runs through 0, 0, 14 and 233.
            unit = char16_t(unit * 16 + value);
        }
        result += QChar(unit);
        i += 1 + kHexDigits;
    }
    return result;
}

} // namespace ordexa::engine::layouttext
