#pragma once

#include "engine/output/textlayout.h"

namespace ordexa::engine {

class RenderContext;

// One line of text for a label: laid out without wrapping and moved so that `anchor` is its
// left end, middle or right end (by `align`) on the baseline, or on the top of the line when
// `anchorOnTop` is set.
TextBlock placeLabel(RenderContext& context, const QString& text, const FontSpec& font, const QColor& color,
                     QPointF anchor, TextAlign align, bool anchorOnTop);

} // namespace ordexa::engine
