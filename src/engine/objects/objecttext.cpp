/*
 * Lays out a label through the context, then overwrites the origin of each run to place it at the
 * anchor.
 */
#include "engine/objects/objecttext.h"

#include "engine/builder/rendercontext.h"

namespace ordexa::engine {

TextBlock placeLabel(RenderContext& context, const QString& text, const FontSpec& font, const QColor& color,
                     QPointF anchor, TextAlign align, bool anchorOnTop) {
    TextBlock laid = context.layoutText(text, font, TextBox{0, TextAlign::Left, false, 0, color});
    const double baseline = anchorOnTop ? anchor.y() + laid.ascent : anchor.y();
    for (GlyphRun& run : laid.runs) {
        // Each run shifts by its own width: with width 40 and anchor x 100, right alignment starts
        // at 60 and centring at 80.
        const double shift = align == TextAlign::Right    ? run.width
                             : align == TextAlign::Center ? run.width / 2
                                                          : 0;
        run.origin = {anchor.x() - shift, baseline};
    }
    return laid;
}

} // namespace ordexa::engine
