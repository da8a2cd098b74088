/*
 * Computes the underline and strike-out of a glyph run from its font's metrics, as horizontal
 * lines as wide as the run.
 */
#include "engine/output/textdecorations.h"

#include "engine/output/glyphmetrics.h"

namespace ordexa::engine {

std::vector<DecorationLine> textDecorations(const GlyphRun& run) {
    std::vector<DecorationLine> lines;
    if (!run.font.underline && !run.font.strikeOut)
        return lines;
    const FontMetrics metrics = fontMetrics(run.fontFile, run.fontIndex, run.font.size);
    // A hairline would vanish on paper; Windows draws these at least a twentieth of the size.
    const double minimum = 0.05 * run.font.size;
    // At size 10 the minimum is 0.5, so a thickness of 0.3 becomes 0.5.
    const auto lineAt = [&](double dy, double thickness) {
        const QPointF start = run.origin + QPointF(0, dy);
        return DecorationLine{start, start + QPointF(run.width, 0), qMax(thickness, minimum)};
    };
    if (run.font.underline)
        lines.push_back(lineAt(metrics.underlinePosition, metrics.underlineThickness));
    if (run.font.strikeOut)
        lines.push_back(lineAt(-metrics.strikeOutPosition, metrics.strikeOutThickness));
    return lines;
}

} // namespace ordexa::engine
