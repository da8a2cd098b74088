#pragma once

#include <QList>
#include <QString>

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

// Cached, because reports measure the same field values over and over.
ShapedText shapeText(const QString& text, const QString& fontFile, int faceIndex, double pointSize);

} // namespace ordexa::engine
