#include "engine/output/textlayout.h"

#include "engine/output/fontresolver.h"
#include "engine/output/glyphmetrics.h"

namespace ordexa::engine {

namespace {

bool isBlank(QChar c) {
    return c == u' ';
}

QString withTabsAsBlanks(QString text) {
    return text.replace(QChar(u'\t'), QChar(u' '));
}

QStringList splitParagraphs(const QString& text) {
    QStringList paragraphs;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        paragraphs.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size() || paragraphs.isEmpty())
        paragraphs.append(text.mid(start));
    return paragraphs;
}

// One paragraph measured per UTF-16 unit; the second unit of a surrogate pair has no advance.
class Paragraph {
public:
    Paragraph(const QString& text, const ResolvedFont& font, double size)
        : m_text(withTabsAsBlanks(text)), m_shaped(shapeText(m_text, font.file, font.index, size)) {
        m_advances.reserve(m_text.size());
        for (qsizetype i = 0; i < m_text.size(); ++i) {
            const bool startsGlyph = i == 0 || m_shaped.clusters.at(i) != m_shaped.clusters.at(i - 1);
            m_advances.append(startsGlyph ? m_shaped.advances.at(m_shaped.clusters.at(i)) : 0.0);
        }
    }

    qsizetype size() const { return m_text.size(); }
    const QString& text() const { return m_text; }
    const ShapedText& shaped() const { return m_shaped; }
    double advance(qsizetype i) const { return m_advances.at(i); }
    bool blank(qsizetype i) const { return isBlank(m_text.at(i)); }
    bool insidePair(qsizetype i) const { return i > 0 && m_text.at(i).isLowSurrogate(); }

    qsizetype trimmedEnd(qsizetype start, qsizetype end) const {
        while (end > start && blank(end - 1))
            --end;
        return end;
    }

    double width(qsizetype start, qsizetype end) const {
        double w = 0;
        for (qsizetype i = start; i < end; ++i)
            w += m_advances.at(i);
        return w;
    }

private:
    QString m_text;
    ShapedText m_shaped;
    QList<double> m_advances;
};

struct LineRange {
    qsizetype start;
    qsizetype end; // visible end: trailing blanks excluded
    bool lastOfParagraph;
};

constexpr double Tolerance = 1e-6;

// Greedy filling: the first line that would overflow ends at the last blank, or, when the
// line holds a single word, before the character that does not fit (at least one stays).
std::vector<LineRange> breakLines(const Paragraph& p, double width, bool wordWrap) {
    std::vector<LineRange> lines;
    qsizetype pos = 0;
    while (true) {
        qsizetype breakEnd = -1;
        qsizetype breakNext = -1;
        double x = 0;
        qsizetype i = pos;
        bool broken = false;
        while (wordWrap && i < p.size()) {
            if (p.blank(i)) {
                breakEnd = i;
                while (i < p.size() && p.blank(i))
                    x += p.advance(i++);
                breakNext = i;
                continue;
            }
            if (x + p.advance(i) > width + Tolerance && i > pos && !p.insidePair(i)) {
                if (breakEnd > pos) {
                    lines.push_back({pos, p.trimmedEnd(pos, breakEnd), false});
                    pos = breakNext;
                } else {
                    lines.push_back({pos, i, false});
                    pos = i;
                }
                broken = true;
                break;
            }
            x += p.advance(i++);
        }
        if (!broken) {
            lines.push_back({pos, p.trimmedEnd(pos, p.size()), true});
            return lines;
        }
    }
}

GlyphRun makeRun(const Paragraph& p, const LineRange& line, double boxWidth, TextAlign align) {
    const ShapedText& shaped = p.shaped();
    const int firstGlyph = shaped.clusters.at(line.start);
    const int endGlyph = shaped.clusters.at(line.end - 1) + 1;
    const double natural = p.width(line.start, line.end);

    int stretchable = 0;
    if (align == TextAlign::Justify && !line.lastOfParagraph && natural < boxWidth) {
        for (qsizetype i = line.start; i < line.end; ++i)
            stretchable += p.blank(i) ? 1 : 0;
    }
    const double extraPerBlank = stretchable > 0 ? (boxWidth - natural) / stretchable : 0;

    GlyphRun run;
    run.text = p.text().mid(line.start, line.end - line.start);
    run.glyphs = shaped.glyphs.mid(firstGlyph, endGlyph - firstGlyph);
    run.positions.reserve(run.glyphs.size());
    run.clusters.reserve(run.text.size());
    double x = 0;
    for (qsizetype i = line.start; i < line.end; ++i) {
        run.clusters.append(shaped.clusters.at(i) - firstGlyph);
        if (p.insidePair(i) && shaped.clusters.at(i) == shaped.clusters.at(i - 1))
            continue;
        run.positions.append(QPointF(x, 0));
        x += p.advance(i) + (p.blank(i) ? extraPerBlank : 0);
    }
    run.width = x;
    switch (align) {
    case TextAlign::Center:
        run.origin.setX((boxWidth - run.width) / 2);
        break;
    case TextAlign::Right:
        run.origin.setX(boxWidth - run.width);
        break;
    case TextAlign::Left:
    case TextAlign::Justify:
        break;
    }
    return run;
}

} // namespace

TextBlock layoutText(const QString& text, const FontSpec& font, const TextBox& box) {
    const ResolvedFont resolved = resolveFont(font);
    const FontMetrics metrics = fontMetrics(resolved.file, resolved.index, font.size);
    TextBlock block;
    block.ascent = metrics.ascent;
    block.descent = metrics.descent;
    block.lineHeight = block.ascent + block.descent;
    if (text.isEmpty())
        return block;

    const double pitch = block.lineHeight + box.lineSpacing;
    for (const QString& paragraphText : splitParagraphs(text)) {
        const Paragraph paragraph(paragraphText, resolved, font.size);
        for (const LineRange& line : breakLines(paragraph, box.width, box.wordWrap)) {
            const double baseline = block.lineCount * pitch + block.ascent;
            ++block.lineCount;
            if (line.end <= line.start)
                continue;
            GlyphRun run = makeRun(paragraph, line, box.width, box.align);
            run.fontFile = resolved.file;
            run.fontIndex = resolved.index;
            run.font = font;
            run.color = box.color;
            run.origin.setY(baseline);
            block.runs.push_back(std::move(run));
        }
    }
    block.height = block.lineCount * pitch - box.lineSpacing;
    return block;
}

double textWidth(const QString& line, const FontSpec& font) {
    const ResolvedFont resolved = resolveFont(font);
    const Paragraph paragraph(line, resolved, font.size);
    return paragraph.width(0, paragraph.size());
}

} // namespace ordexa::engine
