#pragma once

#include <QList>
#include <QRawFont>
#include <QString>

namespace ordexa::engine {

// The layout measures with the same font file that the PDF embeds and the painter draws, at a
// pixel size equal to the point size: one unit is one point everywhere.
const QRawFont& rawFont(const QString& fontFile, double pointSize);

// A string mapped to glyphs of one font: one glyph per character (no shaping), advances in
// points from the design metrics, and per UTF-16 unit the index of its glyph.
struct ShapedText {
    QList<quint32> glyphs;
    QList<double> advances;
    QList<int> clusters;
};

// Cached, because reports measure the same field values over and over.
ShapedText shapeText(const QString& text, const QString& fontFile, double pointSize);

} // namespace ordexa::engine
