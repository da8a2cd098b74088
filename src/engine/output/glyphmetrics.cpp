/*
 * Reads a face's measurements through FreeType and gives them out in points. Both paths keep
 * values in font units and scale them per call, so one cached entry serves every point size:
 * fontMetrics holds a face's vertical metrics, GlyphTable its glyph ids and advances in blocks
 * filled on first use. The metrics cache is guarded by a mutex; the glyph tables have no lock and
 * must stay on one thread.
 */
#include "engine/output/glyphmetrics.h"

#include "engine/output/freetypefaces.h"

#include <QHash>
#include <cmath>
#include <mutex>
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace ordexa::engine {

namespace {

// At 12 points a face of 2048 units per em gives 12 / 2048, about 0.00586 points per unit. A face
// reporting no em size measures as zero instead of dividing by zero.
double pointsPerUnit(FT_Face face, double pointSize) {
    return face->units_per_EM > 0 ? pointSize / face->units_per_EM : 0;
}

// FreeType marks a missing OS/2 table with version 0xFFFF. That, or a table whose Windows heights
// are both zero, gives nullptr, and the caller falls back to the face's own ascender and
// descender.
const TT_OS2* windowsMetrics(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0 ? os2 : nullptr;
}

// A face's metrics in font units, read once: every text laid out asks for them.
FontMetrics unitMetrics(FT_Face face) {
    FontMetrics metrics;
    // FreeType counts upwards from the baseline, so a position below it is negative; the sign is
    // turned to give a distance downwards, as for the descender further on.
    metrics.underlinePosition = -face->underline_position;
    metrics.underlineThickness = face->underline_thickness;
    if (const TT_OS2* os2 = windowsMetrics(face)) {
        metrics.ascent = os2->usWinAscent;
        metrics.descent = os2->usWinDescent;
        metrics.strikeOutPosition = os2->yStrikeoutPosition;
        metrics.strikeOutThickness = os2->yStrikeoutSize;
    } else {
        metrics.ascent = face->ascender;
        metrics.descent = -face->descender;
        metrics.strikeOutPosition = std::nan(""); // a third of the ascent, once scaled
        metrics.strikeOutThickness = metrics.underlineThickness;
    }
    return metrics;
}

} // namespace

FontMetrics fontMetrics(const QString& fontFile, int faceIndex, double pointSize) {
    FT_Face face = freeTypeFace(fontFile, faceIndex);
    if (!face)
        return {};
    // The PDF writer asks too, from its own thread.
    static std::mutex mutex;
    static QHash<FT_Face, FontMetrics> cache;
    FontMetrics units;
    {
        std::lock_guard lock(mutex);
        auto found = cache.constFind(face);
        if (found == cache.constEnd())
            found = cache.insert(face, unitMetrics(face));
        // Copied while the lock is held, since another thread's insert may move the entries.
        units = *found;
    }
    const double scale = pointsPerUnit(face, pointSize);
    FontMetrics metrics{units.ascent * scale,
                        units.descent * scale,
                        units.underlinePosition * scale,
                        units.underlineThickness * scale,
                        units.strikeOutPosition * scale,
                        units.strikeOutThickness * scale};
    // NaN survives the scaling, so the marker is tested on the unscaled value and replaced from
    // the ascent in points.
    if (std::isnan(units.strikeOutPosition))
        metrics.strikeOutPosition = metrics.ascent / 3;
    return metrics;
}

GlyphTable& GlyphTable::of(const QString& fontFile, int faceIndex) {
    // Kept for the process, as the faces are.
    static auto& tables = *new QHash<std::pair<QString, int>, GlyphTable*>;
    // A reference to the slot, so the new table is stored by assignment. The tables lie on the
    // heap, and references handed out stay valid when the hash grows.
    GlyphTable*& table = tables[{fontFile, faceIndex}];
    if (!table)
        table = new GlyphTable(freeTypeFace(fontFile, faceIndex));
    return *table;
}

// One empty slot per 256 code points, 4352 in all, so every code point up to 0x10FFFF has a slot.
GlyphTable::GlyphTable(FT_FaceRec_* face) : m_face(face), m_blocks((0x10FFFF >> BlockBits) + 1) {}

double GlyphTable::scale(double pointSize) const {
    return m_face ? pointsPerUnit(m_face, pointSize) : 0;
}

const GlyphTable::Block& GlyphTable::loadBlock(char32_t codePoint) {
    auto& block = m_blocks[codePoint >> BlockBits];
    block = std::make_unique<Block>();
    if (!m_face)
        return *block;
    // For U+20AC the block is 0x20, its first code point 0x2000 and the entry 0xAC.
    const char32_t first = codePoint & ~BlockMask;
    for (char32_t i = 0; i <= BlockMask; ++i) {
        Glyph& glyph = (*block)[i];
        glyph.id = FT_Get_Char_Index(m_face, first + i);
        FT_Fixed advance = 0;
        FT_Get_Advance(m_face, glyph.id, FT_LOAD_NO_SCALE, &advance);
        glyph.advance = advance;
    }
    return *block;
}

qsizetype characterCount(QStringView text) {
    // Pairs cannot overlap (a pair's second unit is no first unit), so each one found takes one
    // character off the count of units.
    const char16_t* units = text.utf16();
    qsizetype pairs = 0;
    // A letter followed by one surrogate pair is three units with one pair, so two characters.
    for (qsizetype i = 0; i + 1 < text.size(); ++i)
        pairs += QChar::isHighSurrogate(units[i]) && QChar::isLowSurrogate(units[i + 1]);
    return text.size() - pairs;
}

} // namespace ordexa::engine
