/*
 * Sets a parsed HTML document as positioned glyph runs. Each paragraph is cut into tokens, words
 * with their trailing blanks in one style, and layoutRichText() fills lines with them as far as
 * they fit. BlockPlacer then aligns each line, merges neighbours of equal style, appends the runs
 * to the result and keeps the running height.
 */
#include "engine/objects/richtextlayout.h"

#include "engine/builder/rendercontext.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <cmath>

namespace ordexa::engine {

namespace {

constexpr double kListIndent = 18;

struct Style {
    FontSpec font;
    QColor color;
    // placeLine() relies on this to join neighbouring tokens into one segment.
    bool operator==(const Style&) const = default;
};

// A word with the blanks after it, in one style.
struct Token {
    QString text;
    Style style;
    double width = 0;       // with the trailing blanks
    double inkWidth = 0;    // without them
    bool lineBreak = false; // a forced break after this token
};

// Family, size and colour fall back when the format leaves them out; bold, italic, underline and
// strikeout come from the format alone and overwrite those of `base`. Without a point size, two
// steps up from a base of 10 give 10 * 1.2 * 1.2 = 14.4, and no step leaves 10.
Style styleOf(const QTextCharFormat& format, const FontSpec& base) {
    Style style{base, Qt::black};
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        style.font.family = families.first();
    if (format.fontPointSize() > 0)
        style.font.size = format.fontPointSize();
    else
        // <h1>..<h6> and <font size> come as steps up or down from the normal size.
        style.font.size = base.size * std::pow(1.2, format.property(QTextFormat::FontSizeAdjustment).toInt());
    style.font.bold = format.fontWeight() >= QFont::DemiBold;
    style.font.italic = format.fontItalic();
    style.font.underline = format.fontUnderline();
    style.font.strikeOut = format.fontStrikeOut();
    if (format.foreground().style() != Qt::NoBrush)
        style.color = format.foreground().color();
    return style;
}

// The measuring leaves blanks at a line's end out, so a blank is measured between two letters.
double blankWidth(const FontSpec& font) {
    return textWidth(QStringLiteral("x x"), font) - textWidth(QStringLiteral("xx"), font);
}

// Cuts the text after each run of blanks, so that "ab  cd" gives "ab  " and "cd". A line separator
// ends a token with a forced break and is itself dropped.
void addWords(std::vector<Token>& tokens, const QString& text, const Style& style) {
    qsizetype start = 0;
    const auto flush = [&](qsizetype end, bool lineBreak) {
        // An empty token is kept when it carries a break: two breaks in a row must give an empty
        // line.
        if (end > start || lineBreak) {
            Token token{text.mid(start, end - start), style, 0, 0, lineBreak};
            qsizetype ink = token.text.size();
            while (ink > 0 && token.text[ink - 1].isSpace())
                --ink;
            token.inkWidth = textWidth(token.text.left(ink), style.font);
            token.width = token.inkWidth + double(token.text.size() - ink) * blankWidth(style.font);
            tokens.push_back(std::move(token));
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Tested before the blanks, since isSpace() is true for a line separator too.
        if (text[i] == QChar::LineSeparator) {
            flush(i, true);
            start = i + 1;
        } else if (text[i].isSpace() && (i + 1 == text.size() || !text[i + 1].isSpace())) {
            flush(i + 1, false);
            start = i + 1;
        }
    }
    flush(text.size(), false);
}

QString listPrefix(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list)
        return {};
    // itemNumber() counts from 0. Letters start over after 26 items, so item 27 is "a" again.
    const int number = list->itemNumber(block) + 1;
    switch (list->format().style()) {
    case QTextListFormat::ListDecimal:
        return QStringLiteral("%1. ").arg(number);
    case QTextListFormat::ListLowerAlpha:
        return QStringLiteral("%1. ").arg(QChar(u'a' + (number - 1) % 26));
    case QTextListFormat::ListUpperAlpha:
        return QStringLiteral("%1. ").arg(QChar(u'A' + (number - 1) % 26));
    case QTextListFormat::ListSquare:
        return QStringLiteral("\u25AA ");
    case QTextListFormat::ListCircle:
        return QStringLiteral("\u25E6 ");
    default:
        return QStringLiteral("\u2022 ");
    }
}

class BlockPlacer {
public:
    BlockPlacer(RenderContext& context, TextBlock& out, std::vector<double>& lineBottoms)
        : m_context(context), m_out(out), m_lineBottoms(lineBottoms) {}

    // Bottom of the last line; the caller adds the space between paragraphs to it.
    double y = 0;

    // One line of tokens starting at x, aligned inside [left, left + width].
    void placeLine(const std::vector<Token>& line, double left, double width, Qt::Alignment align,
                   const Style& emptyStyle) {
        struct Segment {
            QString text;
            Style style;
            double width = 0;
            TextBlock laid;
        };
        std::vector<Segment> segments;
        double inkWidth = 0;
        for (const Token& token : line) {
            inkWidth += token.width;
            if (segments.empty() || !(segments.back().style == token.style))
                segments.push_back({QString(), token.style, 0, {}});
            segments.back().text += token.text;
            segments.back().width += token.width;
        }
        // Blanks at the line's end must not shift aligned text: widths 30 and 23 with 3 for the
        // last blank make 50, so right alignment in 100 starts 50 in and centring 25.
        if (!line.empty())
            inkWidth += line.back().inkWidth - line.back().width;
        // An empty line still needs a font to get its height; it is measured as one blank and
        // draws nothing.
        if (segments.empty())
            segments.push_back({QString(), emptyStyle, 0, {}});
        double ascent = 0;
        double descent = 0;
        for (Segment& segment : segments) {
            segment.laid = m_context.layoutText(segment.text.isEmpty() ? QStringLiteral(" ") : segment.text,
                                                segment.style.font,
                                                TextBox{0, TextAlign::Left, false, 0, segment.style.color});
            ascent = std::max(ascent, segment.laid.ascent);
            descent = std::max(descent, segment.laid.descent);
        }
        double x = left;
        if (align & Qt::AlignRight)
            x += width - inkWidth;
        else if (align & Qt::AlignHCenter)
            x += (width - inkWidth) / 2;
        // Styles of different size share one baseline, set by the tallest: ascents of 8 and 16
        // both sit at y + 16.
        const double baseline = y + ascent;
        for (Segment& segment : segments) {
            if (segment.text.isEmpty())
                continue;
            for (GlyphRun& run : segment.laid.runs) {
                run.origin = {x + run.origin.x(), baseline};
                m_out.runs.push_back(std::move(run));
            }
            // Advances by the token widths, as measured text would lose the blanks before the next
            // segment.
            x += segment.width;
        }
        y += ascent + descent;
        m_out.ascent = m_out.lineCount == 0 ? ascent : m_out.ascent;
        m_out.descent = std::max(m_out.descent, descent);
        m_out.lineHeight = std::max(m_out.lineHeight, ascent + descent);
        ++m_out.lineCount;
        m_lineBottoms.push_back(y);
    }

private:
    RenderContext& m_context;
    TextBlock& m_out;
    std::vector<double>& m_lineBottoms;
};

} // namespace

TextBlock layoutRichText(const QTextDocument& document, const FontSpec& base, double width,
                         RenderContext& context, std::vector<double>& lineBottoms) {
    TextBlock out;
    BlockPlacer placer(context, out, lineBottoms);
    double pendingMargin = 0; // bottom margin of the previous paragraph; margins collapse
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        // The larger margin wins: 12 below and 8 above leave 12, not 20. Space above the first
        // paragraph and below the last is left out.
        if (!first)
            placer.y += std::max(pendingMargin, format.topMargin());
        first = false;
        pendingMargin = format.bottomMargin();

        const Style blockStyle = styleOf(block.charFormat(), base);
        std::vector<Token> tokens;
        const QString prefix = listPrefix(block);
        // The marker goes in as an ordinary first word, so wrapped lines start below the marker,
        // not below the text.
        if (!prefix.isEmpty())
            addWords(tokens, prefix, blockStyle);
        for (auto it = block.begin(); !it.atEnd(); ++it)
            addWords(tokens, it.fragment().text(), styleOf(it.fragment().charFormat(), base));

        const double indent =
            format.leftMargin() + (block.textList() ? kListIndent * block.textList()->format().indent() : 0);
        // Both limits keep the line width from going negative; at 0 each word gets a line of its
        // own.
        const double left = std::min(indent, width);
        const double lineWidth = std::max(0.0, width - left - format.rightMargin());
        std::vector<Token> line;
        double x = 0;
        bool placed = false;
        for (Token& token : tokens) {
            // Only the ink has to fit: at x 80 a word of 18 plus a blank of 4 stays in 100. A word
            // wider than the line is placed alone and sticks out, as an empty line is not broken.
            if (!line.empty() && x + token.inkWidth > lineWidth) {
                placer.placeLine(line, left, lineWidth, format.alignment(), blockStyle);
                placed = true;
                line.clear();
                x = 0;
            }
            x += token.width;
            const bool lineBreak = token.lineBreak;
            line.push_back(std::move(token));
            if (lineBreak) {
                placer.placeLine(line, left, lineWidth, format.alignment(), blockStyle);
                placed = true;
                line.clear();
                x = 0;
            }
        }
        // A paragraph without text still takes one line, while a break at its very end adds none.
        if (!line.empty() || !placed)
            placer.placeLine(line, left, lineWidth, format.alignment(), blockStyle);
    }
    out.height = placer.y;
    return out;
}

} // namespace ordexa::engine
