#include "engine/output/textlayout.h"

#include "engine/output/fontresolver.h"
#include "engine/output/glyphmetrics.h"

#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <memory>
#include <numeric>

namespace ordexa::engine {

namespace {

bool isBlank(QChar c) {
    return c == u' ';
}

// What a text is measured with, worked out once for each font a report uses: every text laid
// out asks for it.
struct MeasuringFont {
    FontSpec spec;
    ResolvedFont resolved;
    FontMetrics metrics;
    GlyphTable* glyphs = nullptr;
    double scale = 0; // points per font unit

    struct Measured {
        quint32 id = 0;
        double advance = 0; // points
    };
    // The Latin-1 characters, which nearly all texts are made of, measured once: the same
    // product of advance and scale that every other character is measured with.
    std::array<Measured, 256> latin1;
    // Whether none of them moves back (as a font's glyphs hardly ever do): a line of them then grows
    // with every character.
    bool latin1Advancing = true;

    Measured measure(char32_t codePoint) const {
        if (codePoint < latin1.size())
            return latin1[codePoint];
        const GlyphTable::Glyph& glyph = glyphs->glyph(codePoint);
        return {glyph.id, glyph.advance * scale};
    }
};

const MeasuringFont& measuringFont(const FontSpec& font) {
    // A report uses a handful of fonts; a process that meets ever new ones starts afresh.
    constexpr size_t Limit = 64;
    static std::vector<std::unique_ptr<MeasuringFont>> fonts;
    // Texts of one font mostly follow each other: the font last asked for comes first.
    for (auto known = fonts.begin(); known != fonts.end(); ++known)
        if ((*known)->spec == font) {
            std::iter_swap(fonts.begin(), known);
            return *fonts.front();
        }
    const ResolvedFont resolved = resolveFont(font);
    auto measuring = std::make_unique<MeasuringFont>();
    measuring->spec = font;
    measuring->resolved = resolved;
    measuring->metrics = fontMetrics(resolved.file, resolved.index, font.size);
    measuring->glyphs = &GlyphTable::of(resolved.file, resolved.index);
    measuring->scale = measuring->glyphs->scale(font.size);
    for (char32_t c = 0; c < measuring->latin1.size(); ++c) {
        const GlyphTable::Glyph& glyph = measuring->glyphs->glyph(c);
        measuring->latin1[c] = {glyph.id, glyph.advance * measuring->scale};
        measuring->latin1Advancing = measuring->latin1Advancing && measuring->latin1[c].advance >= 0;
    }
    if (fonts.size() >= Limit)
        fonts.clear();
    fonts.push_back(std::move(measuring));
    return *fonts.back();
}

// Calls `take` with each paragraph of the text: lines end at CR LF, CR or LF, and one final line
// break adds no empty line.
template <typename Take> void forEachParagraph(QStringView text, Take&& take) {
    qsizetype start = 0;
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        take(text.sliced(start, i - start));
        any = true;
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size() || !any)
        take(text.sliced(start));
}

// Summed advances carry rounding errors; without this slack a text could wrap in a box exactly as
// wide as itself.
constexpr double Tolerance = 1e-6;

// One paragraph measured per UTF-16 unit; the second unit of a surrogate pair has no advance.
// It looks at the text it was given, which must outlive it.
class Paragraph {
public:
    Paragraph(QStringView text, const MeasuringFont& font) : m_text(text) {
        // Field values are short: a plain search beats the library's, which is made for long texts.
        if (std::find(m_text.utf16(), m_text.utf16() + m_text.size(), u'\t') !=
            m_text.utf16() + m_text.size()) {
            m_tabsAsBlanks = m_text.toString();
            m_tabsAsBlanks.replace(u'\t', u' ');
            m_text = m_tabsAsBlanks;
        }
        const qsizetype size = m_text.size();
        m_advances.resize(size);
        m_glyphs.resize(size);
        quint32* glyphs = m_glyphs.data();
        double* advances = m_advances.data();
        // Up to the first surrogate each unit is a character and a glyph of its own: measured in
        // a plain walk.
        const char16_t* units = m_text.utf16();
        double width = 0;
        double leastAdvance = 0;
        qsizetype plain = 0;
        for (; plain < size && !QChar::isSurrogate(units[plain]); ++plain) {
            const MeasuringFont::Measured glyph = font.measure(units[plain]);
            glyphs[plain] = glyph.id;
            advances[plain] = glyph.advance;
            width += glyph.advance;
            leastAdvance = std::min(leastAdvance, glyph.advance);
        }
        m_width = width;
        m_leastAdvance = leastAdvance;
        int glyphNumber = int(plain);
        forEachCharacter(m_text.sliced(plain), [&](qsizetype rest, char32_t codePoint, int units) {
            const qsizetype i = plain + rest;
            const MeasuringFont::Measured glyph = font.measure(codePoint);
            glyphs[glyphNumber] = glyph.id;
            advances[i] = glyph.advance;
            m_width += advances[i];
            m_leastAdvance = std::min(m_leastAdvance, advances[i]);
            if (units == 2) {
                // From the first pair on, units and glyphs no longer go one for one.
                if (m_clusters.isEmpty()) {
                    m_clusters.resize(size);
                    std::iota(m_clusters.begin(), m_clusters.begin() + i, 0);
                }
                m_clusters[i] = glyphNumber;
                m_clusters[i + 1] = glyphNumber;
                advances[i + 1] = 0.0;
            } else if (!m_clusters.isEmpty()) {
                m_clusters[i] = glyphNumber;
            }
            ++glyphNumber;
        });
        m_glyphs.resize(glyphNumber);
    }

    qsizetype size() const { return m_text.size(); }
    QStringView text() const { return m_text; }
    int cluster(qsizetype i) const { return m_clusters.isEmpty() ? int(i) : m_clusters[i]; }
    // Whether the text has a surrogate pair: else each unit is its own glyph.
    bool hasPairs() const { return !m_clusters.isEmpty(); }
    const quint32* glyphs() const { return m_glyphs.data(); }
    double advance(qsizetype i) const { return m_advances[i]; }
    bool blank(qsizetype i) const { return isBlank(m_text.at(i)); }
    bool insidePair(qsizetype i) const { return i > 0 && m_text.at(i).isLowSurrogate(); }

    qsizetype trimmedEnd(qsizetype start, qsizetype end) const {
        while (end > start && blank(end - 1))
            --end;
        return end;
    }

    // All of it on one line: added up in the order breakLines adds, so they agree to the last bit.
    double width() const { return m_width; }
    // Whether the whole paragraph fits in a width as breakLines sees it: it breaks a line only
    // where the advances so far exceed the width, and while none is negative they grow to the
    // whole paragraph's width and no further.
    bool fits(double width) const { return m_leastAdvance >= 0 && m_width <= width + Tolerance; }

    double width(qsizetype start, qsizetype end) const {
        double w = 0;
        for (qsizetype i = start; i < end; ++i)
            w += m_advances[i];
        return w;
    }

private:
    // Field values are short: their measures stay on the stack.
    static constexpr qsizetype Inline = 64;
    QStringView m_text;
    QString m_tabsAsBlanks; // the text when it has tabs
    QVarLengthArray<quint32, Inline> m_glyphs;
    // Per unit the index of its glyph; empty while the text has no surrogate pair, as each unit
    // is then its own glyph.
    QVarLengthArray<int, Inline> m_clusters;
    QVarLengthArray<double, Inline> m_advances;
    double m_width = 0;
    double m_leastAdvance = 0;
};

struct LineRange {
    qsizetype start;
    qsizetype end; // visible end: trailing blanks excluded
    bool lastOfParagraph;
};

// Greedy filling: the first line that would overflow ends at the last blank, or, when the
// line holds a single word, before the character that does not fit (at least one stays).
QVarLengthArray<LineRange, 4> breakLines(const Paragraph& p, double width, bool wordWrap) {
    QVarLengthArray<LineRange, 4> lines;
    // Most paragraphs fit: they need no walk in search of a break.
    if (!wordWrap || p.fits(width)) {
        lines.push_back({0, p.trimmedEnd(0, p.size()), true});
        return lines;
    }
    qsizetype pos = 0;
    while (true) {
        qsizetype breakEnd = -1;
        qsizetype breakNext = -1;
        double x = 0;
        qsizetype i = pos;
        bool broken = false;
        while (i < p.size()) {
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

void alignRun(GlyphRun& run, double boxWidth, TextAlign align) {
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
}

// Adds the line's run to `runs`, made in place: a run is a large object to move.
GlyphRun& makeRun(const Paragraph& p, const LineRange& line, double boxWidth, TextAlign align,
                  QVarLengthArray<GlyphRun, 1>& runs) {
    const int firstGlyph = p.cluster(line.start);
    const int endGlyph = p.cluster(line.end - 1) + 1;
    const bool justified = align == TextAlign::Justify && !line.lastOfParagraph;
    const double natural = justified ? p.width(line.start, line.end) : 0;

    int stretchable = 0;
    if (justified && natural < boxWidth) {
        for (qsizetype i = line.start; i < line.end; ++i)
            stretchable += p.blank(i) ? 1 : 0;
    }
    const double extraPerBlank = stretchable > 0 ? (boxWidth - natural) / stretchable : 0;

    // A position per glyph: the second unit of a surrogate pair has none of its own. Every glyph,
    // position and cluster is filled in below.
    GlyphRun& run = runs.emplace_back(
        endGlyph - firstGlyph, p.text().sliced(line.start, line.end - line.start), RunGlyphs::Unzeroed{});
    std::copy(p.glyphs() + firstGlyph, p.glyphs() + endGlyph, run.glyphs().data());
    QPointF* position = run.positions().data();
    int* cluster = run.clusters().data();
    double x = 0;
    if (!p.hasPairs() && extraPerBlank == 0) {
        // The common line: a glyph per unit and no stretched blanks (adding no stretch to an
        // advance leaves it as it is, so both ways place alike).
        for (qsizetype i = line.start; i < line.end; ++i) {
            *cluster++ = int(i - line.start);
            *position++ = QPointF(x, 0);
            x += p.advance(i);
        }
    } else {
        for (qsizetype i = line.start; i < line.end; ++i) {
            *cluster++ = p.cluster(i) - firstGlyph;
            if (p.insidePair(i) && p.cluster(i) == p.cluster(i - 1))
                continue;
            *position++ = QPointF(x, 0);
            x += p.advance(i) + (p.blank(i) ? extraPerBlank : 0);
        }
    }
    run.width = x;
    alignRun(run, boxWidth, align);
    return run;
}

// A text of one line whose characters are all Latin-1, which nearly every field value is, laid
// out in one plain walk that measures it and fills in its run. Lays out nothing (false) when the
// text has other characters or control characters (tabs and line breaks among them), when word
// wrap must break it, or when a Latin-1 glyph of the font moves back: the paragraphs' way does
// that. Where both apply they agree to the last bit:
// the same advances added up in the same order.
bool layOutPlainLine(const QString& text, const MeasuringFont& font, const TextBox& box, TextBlock& block) {
    if (!font.latin1Advancing)
        return false;
    const char16_t* units = QStringView(text).utf16();
    const qsizetype size = text.size();
    // Blanks at the end take no room in the run, but count for whether the line fits.
    qsizetype end = size;
    while (end > 0 && isBlank(units[end - 1]))
        --end;
    GlyphRun* run =
        end > 0 ? &block.runs.emplace_back(end, QStringView(units, end), RunGlyphs::Unzeroed{}) : nullptr;
    const auto giveUp = [&] {
        if (run)
            block.runs.pop_back();
        return false;
    };
    double x = 0;
    if (run) {
        quint32* glyph = run->glyphs().data();
        QPointF* position = run->positions().data();
        int* cluster = run->clusters().data();
        for (qsizetype i = 0; i < end; ++i) {
            const char16_t unit = units[i];
            // Below a blank or beyond Latin-1 in one unsigned comparison.
            if (char16_t(unit - u' ') >= font.latin1.size() - u' ')
                return giveUp();
            const MeasuringFont::Measured& measured = font.latin1[unit];
            *glyph++ = measured.id;
            *cluster++ = int(i);
            *position++ = QPointF(x, 0);
            x += measured.advance;
        }
        run->width = x;
    }
    double width = x;
    for (qsizetype i = end; i < size; ++i)
        width += font.latin1[u' '].advance;
    if (box.wordWrap && !(width <= box.width + Tolerance))
        return giveUp();
    block.lineCount = 1;
    if (run) {
        alignRun(*run, box.width, box.align);
        run->origin.setY(block.ascent);
    }
    return true;
}

} // namespace

TextBlock layoutText(const QString& text, const FontSpec& font, const TextBox& box) {
    const MeasuringFont& measuring = measuringFont(font);
    TextBlock block;
    block.ascent = measuring.metrics.ascent;
    block.descent = measuring.metrics.descent;
    block.lineHeight = block.ascent + block.descent;
    if (text.isEmpty())
        return block;

    const double pitch = block.lineHeight + box.lineSpacing;
    if (!layOutPlainLine(text, measuring, box, block)) {
        forEachParagraph(text, [&](QStringView paragraphText) {
            const Paragraph paragraph(paragraphText, measuring);
            for (const LineRange& line : breakLines(paragraph, box.width, box.wordWrap)) {
                const double baseline = block.lineCount * pitch + block.ascent;
                ++block.lineCount;
                if (line.end > line.start)
                    makeRun(paragraph, line, box.width, box.align, block.runs).origin.setY(baseline);
            }
        });
    }
    for (GlyphRun& run : block.runs) {
        run.fontFile = measuring.resolved.file;
        run.fontIndex = measuring.resolved.index;
        run.font = font;
        run.color = box.color;
    }
    block.height = block.lineCount * pitch - box.lineSpacing;
    return block;
}

double textWidth(const QString& line, const FontSpec& font) {
    const Paragraph paragraph(line, measuringFont(font));
    return paragraph.width();
}

} // namespace ordexa::engine
