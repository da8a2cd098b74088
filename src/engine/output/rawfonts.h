#pragma once

#include <QRawFont>
#include <QString>

namespace ordexa::engine {

// The font file for drawing glyph runs with QPainter, at a pixel size equal to the point size:
// one unit is one point, as in the display list. Cached.
const QRawFont& rawFont(const QString& fontFile, double pointSize);

} // namespace ordexa::engine
