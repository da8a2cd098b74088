#include "render/texttokens.h"

#include <array>

namespace ordexa::render {

namespace {

struct Markup {
    QByteArrayView text;
    TextTokenKind kind;
};

// In this order; no token starts another, so the order never decides.
constexpr std::array<Markup, 17> Markups{{
    {"\r", TextTokenKind::CarriageReturn},
    {"\n", TextTokenKind::LineFeed},
    {"\f", TextTokenKind::FormFeed},
    {"<10>", TextTokenKind::Pitch10},
    {"<12>", TextTokenKind::Pitch12},
    {"<15>", TextTokenKind::Pitch15},
    {"<17>", TextTokenKind::Pitch17},
    {"<20>", TextTokenKind::Pitch20},
    {"<B>", TextTokenKind::BoldOn},
    {"<I>", TextTokenKind::ItalicOn},
    {"</10>", TextTokenKind::BasePitch},
    {"</12>", TextTokenKind::BasePitch},
    {"</15>", TextTokenKind::BasePitch},
    {"</17>", TextTokenKind::BasePitch},
    {"</20>", TextTokenKind::BasePitch},
    {"</B>", TextTokenKind::BoldOff},
    {"</I>", TextTokenKind::ItalicOff},
}};

// Has to cover the first byte of every entry in the table: markup starting with any other byte
// would be swallowed by a run before it.
bool mayStartMarkup(char c) {
    return c == '\r' || c == '\n' || c == '\f' || c == '<';
}

// Compared byte by byte in place: a markup is a few bytes, and most differ in the first or second.
bool startsWith(QByteArrayView text, QByteArrayView markup) {
    if (text.size() < markup.size())
        return false;
    for (qsizetype i = 0; i < markup.size(); ++i)
        if (text[i] != markup[i])
            return false;
    return true;
}

// Asked at the start of every token: most start with a character no markup starts with.
const Markup* markupAt(QByteArrayView text) {
    if (text.isEmpty() || !mayStartMarkup(text.front()))
        return nullptr;
    for (const Markup& markup : Markups)
        if (markup.text.front() == text.front() && startsWith(text, markup.text))
            return &markup;
    return nullptr;
}

// One pass over the text rather than a search per token: a job of thousands of lines without a
// carriage return arrives as a single piece.
qsizetype runLength(QByteArrayView text) {
    // NextToken has already found no markup at the front, so the first byte belongs to the run
    // whatever it is. A lone "<" thus still moves the text on, and "a<b<B>" gives 3: "<b" matches
    // nothing, "<B>" does.
    qsizetype end = 1;
    while (end < text.size() && !(mayStartMarkup(text[end]) && markupAt(text.sliced(end))))
        ++end;
    return end;
}

std::array<char, 256> boxDrawingReplacements() {
    std::array<char, 256> table{};
    // Each byte stands for itself first; the lists below then override theirs, and a byte in none
    // of them passes unchanged.
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = char(byte);
    for (int byte : {0xB7, 0xB8, 0xBB, 0xBD, 0xBE, 0xBF, 0xC0, 0xC1, 0xC2, 0xC4, 0xC9, 0xCA,
                     0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD9, 0xDA})
        table[byte] = '-';
    for (int byte : {0xB3, 0xB4, 0xB5, 0xB6, 0xB9, 0xBA, 0xC3, 0xC6, 0xC7, 0xCC})
        table[byte] = '|';
    for (int byte : {0xC5, 0xCE, 0xD7, 0xD8})
        table[byte] = '+';
    return table;
}

} // namespace

TextToken NextToken(QByteArrayView& text) {
    const Markup* markup = markupAt(text);
    const qsizetype length = markup ? markup->text.size() : runLength(text);
    const TextToken token{markup ? markup->kind : TextTokenKind::Text, text.first(length)};
    text = text.sliced(length);
    return token;
}

QByteArray withBoxDrawingReplaced(QByteArrayView run) {
    static const std::array<char, 256> table = boxDrawingReplacements();
    QByteArray result(run.size(), Qt::Uninitialized);
    // The index must be unsigned: as a signed char 0xC4 is -60, which lies before the table.
    for (qsizetype i = 0; i < run.size(); ++i)
        result[i] = table[static_cast<unsigned char>(run[i])];
    return result;
}

} // namespace ordexa::render
