#include "engine/output/pdf/pdfpagecontent.h"

#include "engine/output/pdf/pdfsyntax.h"
#include "engine/output/strokestyle.h"
#include "engine/output/textdecorations.h"

#include <algorithm>
#include <cmath>

namespace ordexa::engine::pdf {

namespace {

// How the run's clusters describe its glyphs: per character the index of its first glyph,
// starting at 0, never going back; nearly always one glyph for each character.
enum class Clusters { Unusable, OnePerCharacter, Grouped };

Clusters clustersOf(const GlyphRun& run, int glyphCount) {
    const std::span<const int> clusters = run.clusters();
    if (clusters.empty() || clusters.front() != 0)
        return Clusters::Unusable;
    // Nearly always: each character its own glyph, in order, told by one comparison a character.
    if (clusters.size() == size_t(glyphCount)) {
        size_t i = 1;
        while (i < clusters.size() && clusters[i] == int(i))
            ++i;
        if (i == clusters.size())
            return Clusters::OnePerCharacter;
    }
    for (size_t i = 1; i < clusters.size(); ++i)
        if (clusters[i] < clusters[i - 1] || clusters[i] > glyphCount)
            return Clusters::Unusable;
    return Clusters::Grouped;
}

// The spacing, in units of the size, that a line of glyphs keeps between every glyph's advance
// and the next glyph: the pitch of a text job's characters, which the font's advances miss by the
// same amount at every glyph. Said once for the line (Tc), it spares every glyph its own shift.
// 0 where the gaps differ or follow the advances.
double uniformSpacing(const GlyphRun& run, int from, int to, const FontProgram& program, double size) {
    constexpr int MinimumGlyphs = 4;
    if (to - from < MinimumGlyphs || size <= 0)
        return 0;
    const std::span<const QPointF> positions = run.positions();
    const std::span<const quint32> glyphs = run.glyphs();
    const auto gap = [&](int i) {
        return positions[i + 1].x() - positions[i].x() - program.advance(glyphs[i]) * size / 1000;
    };
    const double first = gap(from);
    // Within a tenth of the writer's finest shift, so the shifts it still needs stay rare.
    const double tolerance = size / 200000;
    if (std::abs(first) <= tolerance)
        return 0;
    double sum = 0;
    for (int i = from; i < to - 1; ++i) {
        const double g = gap(i);
        if (std::abs(g - first) > tolerance)
            return 0;
        sum += g;
    }
    return sum / (to - 1 - from) / size;
}

// Maps each cluster's first glyph to the cluster's characters (a character without a glyph of
// its own joins the cluster before it); false when a glyph already stands for other text in the
// font, so the run needs its text said apart.
bool mapRunText(const GlyphRun& run, int glyphCount, Clusters shape, DocumentFonts::Font& font) {
    bool consistent = true;
    const QStringView text = run.text();
    const std::span<const quint32> glyphs = run.glyphs();
    if (shape == Clusters::OnePerCharacter) {
        for (qsizetype i = 0; i < text.size(); ++i)
            consistent = font.mapText(glyphs[size_t(i)], text.sliced(i, 1)) && consistent;
        return consistent;
    }
    const std::span<const int> clusters = run.clusters();
    qsizetype start = 0;
    while (start < text.size()) {
        const int glyph = clusters[start];
        qsizetype end = start + 1;
        while (end < text.size() && clusters[end] == glyph)
            ++end;
        if (glyph < glyphCount)
            consistent = font.mapText(glyphs[size_t(glyph)], text.sliced(start, end - start)) && consistent;
        start = end;
    }
    return consistent;
}

} // namespace

int PageContent::alphaOf(const QColor& color) const {
    return m_options.archival ? 255 : color.alpha();
}

PageContent::PageContent(const PreparedPage& page, DocumentFonts& fonts, DocumentImages& images,
                         const PdfOptions& options)
    : m_fonts(fonts), m_images(images), m_options(options), m_stream(page.size.height()) {
    for (const DisplayItem& item : page.items)
        std::visit(*this, item.element);
    flushText();
}

void PageContent::useCodePage(const DocumentFonts::Font& font, quint32 page) {
    m_codePage = page;
    const DocumentFonts::CodePage* codePage = &font.pages[page];
    if (std::find(m_pageFonts.begin(), m_pageFonts.end(), codePage) == m_pageFonts.end())
        m_pageFonts.push_back(codePage);
}

void PageContent::operator()(const GlyphRun& run) {
    const int count = int(run.glyphs().size());
    if (count == 0 || !(run.font.size > 0))
        return;
    DocumentFonts::Font* font = m_fonts.font(run.fontFile, run.fontIndex);
    if (!font)
        return;
    const std::vector<DecorationLine> decorations = textDecorations(run);
    if (decorations.empty()) {
        batchFor(font, run).runs.push_back(&run);
        return;
    }
    // Lines drawn over the text go with it, after it.
    startBatch(font, run).runs.push_back(&run);
    flushText();
    for (const DecorationLine& line : decorations) {
        m_stream.strokeColor(run.color);
        m_stream.opacity(255, alphaOf(run.color));
        m_stream.lineStyle(line.thickness, {}, false);
        m_stream.moveTo(line.from);
        m_stream.lineTo(line.to);
        m_stream.stroke();
    }
}

PageContent::TextBatch& PageContent::startBatch(DocumentFonts::Font* font, const GlyphRun& run) {
    flushText();
    TextBatch& batch = m_batches.emplace_back();
    batch.font = font;
    batch.style = &run;
    return batch;
}

// The batch a run of text joins. With text grouped by font, runs of the colour of the waiting
// ones join the batch of their font and size wherever it is: marks of one colour come out the
// same in any order, and the page changes font far less often.
PageContent::TextBatch& PageContent::batchFor(DocumentFonts::Font* font, const GlyphRun& run) {
    if (!m_batches.empty() && m_batches.back().joins(run, font))
        return m_batches.back();
    if (!m_options.groupTextByFont || m_batches.empty() || m_batches.front().style->color != run.color)
        return startBatch(font, run);
    for (TextBatch& batch : m_batches)
        if (batch.joins(run, font))
            return batch;
    TextBatch& batch = m_batches.emplace_back();
    batch.font = font;
    batch.style = &run;
    return batch;
}

void PageContent::flushText() {
    for (const TextBatch& batch : m_batches)
        writeBatch(batch);
    m_batches.clear();
}

void PageContent::writeBatch(const TextBatch& batch) {
    // The text object starts with the code page of its first glyph.
    DocumentFonts::Font& font = *batch.font;
    const quint32 first = m_fonts.code(font, font.drawn(batch.runs.front()->glyphs().front()));
    useCodePage(font, font.wide ? 0 : first >> 8);
    setFill(batch.style->color);
    m_stream.beginText(font.pages[m_codePage].resource, font.wide);
    for (const GlyphRun* run : batch.runs)
        writeGlyphs(*run, *batch.font);
    m_stream.endText();
}

void PageContent::writeGlyphs(const GlyphRun& run, DocumentFonts::Font& font) {
    const std::span<const quint32> glyphs = run.glyphs();
    const std::span<const QPointF> positions = run.positions();
    const int count = int(glyphs.size());
    // Glyphs whose text is not known are drawn without it.
    const Clusters shape = clustersOf(run, count);
    const bool actualText = shape != Clusters::Unusable && !mapRunText(run, count, shape, font);
    if (actualText)
        m_stream.beginActualText(run.text().toString());
    const double size = run.font.size;
    const FontProgram& program = *font.program;
    const double originX = run.origin.x();
    quint32 page = m_codePage;
    for (int i = 0; i < count;) {
        // A line of glyphs on one baseline; a glyph placed above or below it starts another.
        const QPointF start = run.origin + positions[i];
        const double baseline = positions[i].y();
        int end = i + 1;
        while (end < count && positions[end].y() == baseline)
            ++end;
        m_stream.beginGlyphs(start, size, uniformSpacing(run, i, end, program, size));
        // The line goes to the stream in pieces of one code page each.
        if (m_lineGlyphs.size() < size_t(end - i))
            m_lineGlyphs.resize(size_t(end - i));
        ContentStream::Glyph* const line = m_lineGlyphs.data();
        ContentStream::Glyph* piece = line;
        ContentStream::Glyph* next = line;
        for (; i < end; ++i) {
            const quint32 glyph = font.drawn(glyphs[i]);
            const quint32 code = m_fonts.code(font, glyph);
            if (code >> 8 != page && !font.wide) {
                m_stream.glyphs({piece, next});
                piece = next;
                page = code >> 8;
                useCodePage(font, page);
                m_stream.switchFont(font.pages[page].resource);
            }
            *next++ = {code, originX + positions[i].x(), program.advance(glyph)};
        }
        m_stream.glyphs({piece, next});
        m_stream.endGlyphs();
    }
    if (actualText)
        m_stream.endActualText();
}

void PageContent::setFill(const QColor& color) {
    m_stream.fillColor(color);
    m_stream.opacity(alphaOf(color), 255);
}

void PageContent::setPen(const PenSpec& pen) {
    const StrokeStyle style = strokeStyle(pen.style);
    m_stream.strokeColor(pen.color);
    m_stream.lineStyle(pen.width, style.dashes, style.squareCaps);
}

void PageContent::operator()(const LineItem& line) {
    flushText();
    if (drawsNothing(line.pen))
        return;
    setPen(line.pen);
    m_stream.opacity(255, alphaOf(line.pen.color));
    m_stream.moveTo(line.from);
    m_stream.lineTo(line.to);
    m_stream.stroke();
}

void PageContent::operator()(const PathItem& item) {
    flushText();
    const bool stroked = item.pen && !drawsNothing(*item.pen);
    if (!item.fill && !stroked)
        return;
    const bool evenOdd = item.path.fillRule() == Qt::OddEvenFill;
    if (item.fill)
        m_stream.fillColor(*item.fill);
    if (stroked)
        setPen(*item.pen);
    m_stream.opacity(item.fill ? alphaOf(*item.fill) : 255, stroked ? alphaOf(item.pen->color) : 255);
    m_stream.path(item.path);
    if (item.fill && stroked)
        m_stream.fillAndStroke(evenOdd);
    else if (item.fill)
        m_stream.fill(evenOdd);
    else
        m_stream.stroke();
}

void PageContent::operator()(const ImageItem& item) {
    flushText();
    if (!(item.rect.width() > 0 && item.rect.height() > 0))
        return;
    const DocumentImages::Placed placed = m_images.place(item);
    if (placed.resource.isEmpty())
        return;
    if (std::none_of(m_pageImages.begin(), m_pageImages.end(),
                     [&](const DocumentImages::Placed& p) { return p.object == placed.object; }))
        m_pageImages.push_back(placed);
    m_stream.opacity(255, 255);
    m_stream.image(placed.resource, item.rect);
}

QByteArray PageContent::resources() const {
    QByteArray out = "<<";
    if (!m_pageFonts.empty()) {
        out.append("/Font<<");
        for (const DocumentFonts::CodePage* font : m_pageFonts) {
            out.append('/');
            out.append(font->resource);
            out.append(' ');
            appendReference(out, font->object);
        }
        out.append(">>");
    }
    if (!m_pageImages.empty()) {
        out.append("/XObject<<");
        for (const DocumentImages::Placed& image : m_pageImages) {
            out.append('/');
            out.append(image.resource);
            out.append(' ');
            appendReference(out, image.object);
        }
        out.append(">>");
    }
    if (!m_stream.opacities().isEmpty()) {
        out.append("/ExtGState<<");
        for (const auto& opacity : m_stream.opacities()) {
            out.append('/');
            out.append(ContentStream::opacityName(opacity));
            out.append("<</ca ");
            appendNumber(out, opacity.first / 255.0);
            out.append("/CA ");
            appendNumber(out, opacity.second / 255.0);
            out.append(">>");
        }
        out.append(">>");
    }
    out.append(">>");
    return out;
}

} // namespace ordexa::engine::pdf
