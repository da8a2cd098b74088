#pragma once

#include "engine/output/displaylist.h"

#include <QColor>
#include <QString>
#include <QVarLengthArray>

namespace ordexa::engine {

enum class TextAlign { Left, Center, Right, Justify };

struct TextBox {
    double width = 0; // points
    TextAlign align = TextAlign::Left;
    bool wordWrap = true;
    double lineSpacing = 0; // extra points between two lines
    QColor color = Qt::black;
};

// Text laid out in a box. Runs carry their baseline origin relative to the box's top left;
// empty lines take their room but have no run.
struct TextBlock {
    // Most texts are one line: its run stays inside the block.
    QVarLengthArray<GlyphRun, 1> runs;
    int lineCount = 0;
    double ascent = 0;
    double descent = 0;
    double lineHeight = 0; // ascent + descent; lines are lineHeight + lineSpacing apart
    double height = 0;     // of all lines together
};

// Lines end at CR LF, CR or LF (one final line break adds no empty line). With word wrap a
// line breaks after the last blank that fits, a word wider than the box is broken between
// characters, and blanks at a line's end take no room. Justify stretches the blanks of every
// wrapped line except a paragraph's last. Tabs count as blanks.
TextBlock layoutText(const QString& text, const FontSpec& font, const TextBox& box);

// Advance of one line of text as layoutText measures it.
double textWidth(const QString& line, const FontSpec& font);

} // namespace ordexa::engine
