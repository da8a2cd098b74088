#include "engine/rawfonts.h"

#include <QHash>

namespace ordexa::engine {

namespace {

struct FontKey {
    QString file;
    double size;
    bool operator==(const FontKey&) const = default;
};

size_t qHash(const FontKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.file, key.size);
}

struct TextKey {
    FontKey font;
    QString text;
    bool operator==(const TextKey&) const = default;
};

size_t qHash(const TextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.font, key.text);
}

// Large enough for every distinct field value of a big job; dropped whole when full, since
// the values of one job rarely recur in the next.
constexpr qsizetype MaxShapedTexts = 50000;

ShapedText shape(const QString& text, const QRawFont& font) {
    ShapedText shaped;
    shaped.clusters.reserve(text.size());
    shaped.glyphs = font.glyphIndexesForString(text);
    // glyphIndexesForString gives one glyph per code point; a surrogate pair shares its glyph.
    int glyph = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        shaped.clusters.append(glyph);
        const bool pairStart =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        if (pairStart) {
            shaped.clusters.append(glyph);
            ++i;
        }
        ++glyph;
    }
    // A font that failed to load gives no glyphs; the text then occupies no room.
    shaped.glyphs.resize(glyph);
    const QList<QPointF> advances =
        font.advancesForGlyphIndexes(shaped.glyphs, QRawFont::SeparateAdvances | QRawFont::UseDesignMetrics);
    shaped.advances.resize(glyph);
    for (qsizetype i = 0; i < advances.size() && i < glyph; ++i)
        shaped.advances[i] = advances.at(i).x();
    return shaped;
}

} // namespace

const QRawFont& rawFont(const QString& fontFile, double pointSize) {
    static QHash<FontKey, QRawFont> cache;
    const FontKey key{fontFile, pointSize};
    auto found = cache.find(key);
    if (found == cache.end())
        found = cache.insert(key, QRawFont(fontFile, pointSize, QFont::PreferNoHinting));
    return *found;
}

ShapedText shapeText(const QString& text, const QString& fontFile, double pointSize) {
    static QHash<TextKey, ShapedText> cache;
    TextKey key{{fontFile, pointSize}, text};
    auto found = cache.find(key);
    if (found != cache.end())
        return *found;
    if (cache.size() >= MaxShapedTexts)
        cache.clear();
    return *cache.insert(std::move(key), shape(text, rawFont(fontFile, pointSize)));
}

} // namespace ordexa::engine
