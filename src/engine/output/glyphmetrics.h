#pragma once

#include "engine/output/displaylist.h"

#include <QString>
#include <QStringView>
#include <array>
#include <memory>
#include <vector>

struct FT_FaceRec_;

namespace ordexa::engine {

// Measurements come straight from the font file through FreeType, in points at the given
// point size: the same face the PDF embeds, and usable without a GUI application object.

// Vertical metrics as Windows lays text out: the line is the font's Windows ascent plus descent.
struct FontMetrics {
    double ascent = 0;
    double descent = 0;
    double underlinePosition = 0; // below the baseline
    double underlineThickness = 0;
    double strikeOutPosition = 0; // above the baseline
    double strikeOutThickness = 0;
};

FontMetrics fontMetrics(const QString& fontFile, int faceIndex, double pointSize);

// The glyph and unscaled advance of each character of one measuring face, each asked of the font
// once: a report measures the same few hundred characters over and over, in ever new texts. For
// the thread that measures (not the PDF writer's).
class GlyphTable {
public:
    struct Glyph {
        quint32 id = 0;
        long advance = 0; // font units
    };

    // The table of a font file's face, kept for the process; a face that cannot be read has
    // glyph 0 without advance for every character.
    static GlyphTable& of(const QString& fontFile, int faceIndex);

    const Glyph& glyph(char32_t codePoint) {
        const auto& block = m_blocks[codePoint >> BlockBits];
        return block ? (*block)[codePoint & BlockMask] : loadBlock(codePoint)[codePoint & BlockMask];
    }
    // Points per font unit at a point size.
    double scale(double pointSize) const;

private:
    static constexpr int BlockBits = 8;
    static constexpr char32_t BlockMask = (1u << BlockBits) - 1;
    using Block = std::array<Glyph, 1u << BlockBits>;

    explicit GlyphTable(FT_FaceRec_* face);
    const Block& loadBlock(char32_t codePoint);

    FT_FaceRec_* m_face; // nullptr when the file cannot be read
    std::vector<std::unique_ptr<Block>> m_blocks;
};

// Calls `take(unit, codePoint, units)` for each character of the text: the index of its first
// UTF-16 unit, its code point and how many units it takes (2 for a surrogate pair, else 1; a lone
// surrogate is a character of its own).
template <typename Take> void forEachCharacter(QStringView text, Take&& take) {
    const char16_t* units = text.utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            take(i, QChar::surrogateToUcs4(unit, units[i + 1]), 2);
            ++i;
        } else {
            take(i, char32_t(unit), 1);
        }
    }
}

// The characters of a text as forEachCharacter counts them.
qsizetype characterCount(QStringView text);

// A text as a run of glyphs of one measuring face: one glyph per character (no shaping) and per
// UTF-16 unit the index of its glyph. `place(position, advance)` sets each glyph's position from
// its unhinted advance in points, in the text's order.
template <typename Place>
GlyphRun shapeText(QStringView text, GlyphTable& table, double pointSize, Place&& place) {
    const double scale = table.scale(pointSize);
    GlyphRun run(characterCount(text), text);
    quint32* glyphs = run.glyphs().data();
    QPointF* positions = run.positions().data();
    int* clusters = run.clusters().data();
    int glyphNumber = 0;
    forEachCharacter(text, [&](qsizetype unit, char32_t codePoint, int units) {
        for (int i = 0; i < units; ++i)
            clusters[unit + i] = glyphNumber;
        const GlyphTable::Glyph& glyph = table.glyph(codePoint);
        glyphs[glyphNumber] = glyph.id;
        place(positions[glyphNumber], glyph.advance * scale);
        ++glyphNumber;
    });
    return run;
}

} // namespace ordexa::engine
