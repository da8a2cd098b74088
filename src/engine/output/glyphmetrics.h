#pragma once

#include <QList>
#include <QString>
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

// A string mapped to glyphs: one glyph per character (no shaping), unhinted advances, and per
// UTF-16 unit the index of its glyph.
struct ShapedText {
    QList<quint32> glyphs;
    QList<double> advances;
    QList<int> clusters;
};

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

ShapedText shapeText(const QString& text, const QString& fontFile, int faceIndex, double pointSize);

} // namespace ordexa::engine
