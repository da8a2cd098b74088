/*
 * Lays out single lines of text placed in device pixels and returns them as glyph runs measured in
 * points. The height and style given to select hold for later calls; face resolves the font of a
 * style once and keeps it, and draw shapes the text with it. Widths add up in whole pixels.
 */
#include "render/canvasfont.h"

#include "engine/output/glyphmetrics.h"

#include <cmath>

namespace ordexa::render {

namespace {

const QString FamilyName = QStringLiteral("Courier New");

} // namespace

CanvasFont::CanvasFont(const printing::PageGeometry& page) : m_page(page) {}

void CanvasFont::select(int cellHeight, bool bold, bool italic) {
    m_cellHeight = cellHeight;
    m_bold = bold;
    m_italic = italic;
}

const CanvasFont::Face& CanvasFont::face() {
    // One slot for each of the four styles, bold counting 2 and italic 1. The height is no part of
    // the key because the metrics are kept per em.
    std::optional<Face>& face = m_faces[(m_bold ? 2 : 0) + (m_italic ? 1 : 0)];
    if (!face) {
        engine::FontSpec spec;
        spec.family = FamilyName;
        spec.bold = m_bold;
        spec.italic = m_italic;
        const engine::ResolvedFont resolved = engine::resolveFont(spec);
        const engine::FontMetrics perEm = engine::fontMetrics(resolved.file, resolved.index, 1);
        const double cell = perEm.ascent + perEm.descent;
        engine::GlyphTable* glyphs = &engine::GlyphTable::of(resolved.file, resolved.index);
        // A font without usable metrics counts as one em high, which keeps pointSize from dividing
        // by zero.
        face = cell > 0 ? Face{resolved, glyphs, cell, perEm.ascent} : Face{resolved, glyphs, 1, 1};
    }
    return *face;
}

double CanvasFont::pointSize() {
    // The cell is ascent plus descent, not the em: 50 pixels at 300 dpi with 1.25 em per cell make
    // 9.6 points.
    return m_cellHeight / face().cellPerEm * 72.0 / m_page.resolution.height();
}

int CanvasFont::pixels(double points) const {
    return int(std::lround(points * m_page.resolution.width() / 72.0));
}

CanvasFont::DrawnText CanvasFont::draw(QStringView text, QPoint topLeft) {
    const Face& font = face();
    const double size = pointSize();
    const double pixelsPerPoint = m_page.resolution.width() / 72.0;
    // The font's glyphs share one advance: it is rounded to pixels once, not per glyph.
    double rounded = qQNaN();
    int advancePixels = 0;
    int width = 0;
    engine::GlyphRun run =
        engine::shapeText(text, *font.glyphs, size, [&](QPointF& position, double advance) {
            position = QPointF(width / pixelsPerPoint, 0);
            // NaN differs from every number, so the first glyph always sets the advance. At 300
            // dpi 5.5 points become 23 pixels, and ten glyphs take 230.
            if (advance != rounded) {
                rounded = advance;
                advancePixels = pixels(advance);
            }
            width += advancePixels;
        });
    run.fontFile = font.font.file;
    run.fontIndex = font.font.index;
    run.font.family = FamilyName;
    run.font.size = size;
    run.font.bold = m_bold;
    run.font.italic = m_italic;
    run.width = width / pixelsPerPoint;
    // topLeft is the top of the cell, while the run starts on the baseline, one ascent lower.
    run.origin = m_page.toPoints(topLeft) + QPointF(0, font.ascentPerEm * size);
    return {std::move(run), width};
}

} // namespace ordexa::render
