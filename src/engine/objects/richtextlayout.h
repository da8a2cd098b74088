#pragma once

#include "engine/output/textlayout.h"

class QTextDocument;

namespace ordexa::engine {

class RenderContext;

// A parsed HTML document laid out with the engine's own text measuring: paragraphs, line
// breaks, lists, alignment and character formats become glyph runs from the embedded fonts, so
// the text stays selectable in the PDF and lands on the same spot on screen. Character formats
// without a family or size take them from `base`. The block's lineCount counts laid-out lines;
// `lineBottoms` gets the bottom of each, where a page may break.
TextBlock layoutRichText(const QTextDocument& document, const FontSpec& base, double width,
                         RenderContext& context, std::vector<double>& lineBottoms);

} // namespace ordexa::engine
