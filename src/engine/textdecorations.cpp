/*
 * Turns the underline and strike-out flags of a glyph run into horizontal lines as wide as the
 * run, placed by its font's metrics.
 */
#include "engine/textdecorations.h"

#include "engine/rawfonts.h"

namespace ordexa::engine {

std::vector<DecorationLine> textDecorations(const GlyphRun& run) {
    std::vector<DecorationLine> lines;
    if (!run.font.underline && !run.font.strikeOut)
        return lines;
    const QRawFont& font = rawFont(run.fontFile, run.font.size);
    // A thin font still gets a visible line: at size 10 it is at least 0.5 thick.
    const double thickness = qMax(font.lineThickness(), 0.05 * run.font.size);
    const auto lineAt = [&](double dy) {
        const QPointF start = run.origin + QPointF(0, dy);
        return DecorationLine{start, start + QPointF(run.width, 0), thickness};
    };
    if (run.font.underline)
        lines.push_back(lineAt(font.underlinePosition()));
    // Offsets count downward from the run's origin, so the minus sign lifts this line.
    if (run.font.strikeOut)
        lines.push_back(lineAt(-font.xHeight() / 2));
    return lines;
}

} // namespace ordexa::engine
