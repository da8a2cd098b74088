#include "engine/output/glyphmetrics.h"

#include "engine/output/freetypefaces.h"

#include <QHash>
#include <cmath>
#include <mutex>
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

namespace ordexa::engine {

namespace {

struct TextKey {
    QString file;
    int index;
    double size;
    QString text;
    bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.file, key.index, key.size, key.text);
}

// Large enough for every distinct field value of a big job; dropped whole when full, since
// the values of one job rarely recur in the next.
constexpr qsizetype MaxShapedTexts = 50000;

double pointsPerUnit(FT_Face face, double pointSize) {
    return face->units_per_EM > 0 ? pointSize / face->units_per_EM : 0;
}

const TT_OS2* windowsMetrics(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    return os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0 ? os2 : nullptr;
}

ShapedText shape(const QString& text, FT_Face face, double pointSize) {
    ShapedText shaped;
    shaped.clusters.reserve(text.size());
    shaped.glyphs.reserve(text.size());
    shaped.advances.reserve(text.size());
    const double scale = face ? pointsPerUnit(face, pointSize) : 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const int glyphNumber = int(shaped.glyphs.size());
        shaped.clusters.append(glyphNumber);
        char32_t cp = text.at(i).unicode();
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            shaped.clusters.append(glyphNumber);
            ++i;
        }
        const FT_UInt glyph = face ? FT_Get_Char_Index(face, cp) : 0;
        FT_Fixed advance = 0;
        if (face)
            FT_Get_Advance(face, glyph, FT_LOAD_NO_SCALE, &advance);
        shaped.glyphs.append(glyph);
        shaped.advances.append(advance * scale);
    }
    return shaped;
}

// A face's metrics in font units, read once: every text laid out asks for them.
FontMetrics unitMetrics(FT_Face face) {
    FontMetrics metrics;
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
        units = *found;
    }
    const double scale = pointsPerUnit(face, pointSize);
    FontMetrics metrics{units.ascent * scale,
                        units.descent * scale,
                        units.underlinePosition * scale,
                        units.underlineThickness * scale,
                        units.strikeOutPosition * scale,
                        units.strikeOutThickness * scale};
    if (std::isnan(units.strikeOutPosition))
        metrics.strikeOutPosition = metrics.ascent / 3;
    return metrics;
}

ShapedText shapeText(const QString& text, const QString& fontFile, int faceIndex, double pointSize) {
    // Kept for the process: taking tens of thousands of texts apart at its end would only cost.
    static auto& cache = *new QHash<TextKey, ShapedText>;
    TextKey key{fontFile, faceIndex, pointSize, text};
    auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() >= MaxShapedTexts)
        cache.clear();
    return *cache.insert(std::move(key), shape(text, freeTypeFace(fontFile, faceIndex), pointSize));
}

} // namespace ordexa::engine
