#pragma once

#include "engine/output/displaylist.h"

#include <QList>
#include <QString>
#include <algorithm>

namespace fixture {

// A run of the given glyphs at the given positions (one each), with its text and per character
// of it the index of its first glyph (all 0 when not given).
inline ordexa::engine::GlyphRun glyphRun(const QList<quint32>& glyphs, const QList<QPointF>& positions,
                                         const QString& text = {}, const QList<int>& clusters = {}) {
    ordexa::engine::GlyphRun run(glyphs.size(), text);
    std::copy(glyphs.begin(), glyphs.end(), run.glyphs().begin());
    std::copy(positions.begin(), positions.begin() + std::min(positions.size(), glyphs.size()),
              run.positions().begin());
    std::copy(clusters.begin(), clusters.begin() + std::min(clusters.size(), text.size()),
              run.clusters().begin());
    return run;
}

} // namespace fixture
