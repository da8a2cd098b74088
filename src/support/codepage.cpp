/*
 * Converts between 8-bit text and UTF-16 for code pages 1252, 850 and 437. Bytes below 128 pass
 * straight through; the upper half comes from one table per page, read directly to decode and
 * turned round to encode. Each unit gives exactly one unit, so lengths and positions survive both
 * ways. The ANSI and OEM pages are process-wide, and the ANSI helpers use the one set at the time
 * of the call.
 */
#include "support/codepage.h"

#include "support/codepagetables.h"
#include "support/exceptions.h"

#include <QHash>

namespace ordexa::codepage {

namespace {

const std::array<char16_t, 128>* upperHalf(int codePage) {
    switch (codePage) {
    case 1252:
        return &tables::windows1252;
    case 850:
        return &tables::cp850;
    case 437:
        return &tables::cp437;
    default:
        return nullptr;
    }
}

const std::array<char16_t, 128>& requireUpperHalf(int codePage) {
    const auto* table = upperHalf(codePage);
    if (!table)
        throw EConvertError(QStringLiteral("Code page %1 is not supported").arg(codePage));
    return *table;
}

// Built on a page's first use and then kept; an unsupported page throws before anything is stored.
// The reference points into the cache, which may move its entries when another page is added, so
// it is for immediate use.
const QHash<char16_t, unsigned char>& reverseTable(int codePage) {
    static QHash<int, QHash<char16_t, unsigned char>> cache;
    auto it = cache.find(codePage);
    if (it == cache.end()) {
        QHash<char16_t, unsigned char> reverse;
        const auto& table = requireUpperHalf(codePage);
        for (int i = 0; i < 128; ++i)
            reverse.insert(table[i], static_cast<unsigned char>(128 + i));
        it = cache.insert(codePage, reverse);
    }
    return *it;
}

// What a DOS line-drawing or other missing character looks like in a page without it.
char16_t lookAlike(char16_t c) {
    if (c == 0x2500 || c == 0x2550 || c == 0x2501)
        return u'-';
    if (c == 0x2502 || c == 0x2551 || c == 0x2503)
        return u'\u00A6';
    // The plain horizontal and vertical strokes lie in this range too and must be tested before
    // it, or they would become "+" like corners and crossings.
    if (c >= 0x2500 && c <= 0x257F)
        return u'+';
    if (c >= 0x2580 && c <= 0x2593)
        return u'\u00A6';
    if (c == 0x0131)
        return u'i';
    if (c == 0x2017)
        return u'_';
    return u'?';
}

int g_ansiCodePage = 1252;
int g_oemCodePage = 850;

} // namespace

bool isSupported(int codePage) {
    return upperHalf(codePage) != nullptr;
}

// A list of its own: a page added to upperHalf has to be added here as well.
QList<int> supportedCodePages() {
    return {1252, 850, 437};
}

char16_t toUnicode(unsigned char byte, int codePage) {
    if (byte < 128)
        return byte;
    return requireUpperHalf(codePage)[byte - 128];
}

QString decode(QByteArrayView bytes, int codePage) {
    // Looked up before the loop, so an unsupported page throws even for empty bytes, while
    // toUnicode throws only for a byte from 128 up.
    const auto& table = requireUpperHalf(codePage);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(byte < 128 ? char16_t(byte) : table[byte - 128]);
    }
    return text;
}

QByteArray encode(QStringView text, int codePage) {
    const auto& reverse = reverseTable(codePage);
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= 128) {
            auto it = reverse.constFind(c);
            if (it == reverse.constEnd() && (c = lookAlike(c)) >= 128)
                it = reverse.constFind(c);
            if (c >= 128)
                c = it == reverse.constEnd() ? u'?' : char16_t(*it);
        }
        bytes[i] = static_cast<char>(c);
    }
    return bytes;
}

int ansiCodePage() {
    return g_ansiCodePage;
}
int oemCodePage() {
    return g_oemCodePage;
}

void setAnsiCodePage(int codePage) {
    // Throws before the assignment, so a refused page leaves the current one in force.
    requireUpperHalf(codePage);
    g_ansiCodePage = codePage;
}

void setOemCodePage(int codePage) {
    requireUpperHalf(codePage);
    g_oemCodePage = codePage;
}

QString fromAnsi(QByteArrayView bytes) {
    return decode(bytes, g_ansiCodePage);
}
QByteArray toAnsi(QStringView text) {
    return encode(text, g_ansiCodePage);
}

unsigned char ansiCode(QChar c) {
    return static_cast<unsigned char>(encode(QStringView(&c, 1), g_ansiCodePage).at(0));
}

} // namespace ordexa::codepage
