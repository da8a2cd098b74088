#include "engine/output/pdfexport.h"

#include "engine/output/cairofontfaces.h"
#include "engine/output/pdfimage.h"
#include "engine/output/strokestyle.h"
#include "engine/output/textdecorations.h"
#include "support/exceptions.h"

#include <QSaveFile>
#include <cairo-pdf.h>
#include <memory>

namespace ordexa::engine {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using ContextPtr = std::unique_ptr<cairo_t, ContextDeleter>;

// PDF viewers accept pages up to 200 inches; a degenerate size would make the whole file invalid.
constexpr double MinPageSide = 1;
constexpr double MaxPageSide = 14400;

double pageSide(double points) {
    return points >= MinPageSide ? qMin(points, MaxPageSide) : MinPageSide;
}

cairo_status_t writeToFile(void* closure, const unsigned char* data, unsigned int length) {
    auto* file = static_cast<QSaveFile*>(closure);
    return file->write(reinterpret_cast<const char*>(data), length) == qint64(length)
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

void setColor(cairo_t* cr, const QColor& color) {
    cairo_set_source_rgba(cr, color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

void setPen(cairo_t* cr, const PenSpec& pen) {
    setColor(cr, pen.color);
    cairo_set_line_width(cr, pen.width);
    const StrokeStyle style = strokeStyle(pen.style);
    std::vector<double> dashes;
    for (qreal dash : style.dashes)
        dashes.push_back(dash * pen.width);
    cairo_set_dash(cr, dashes.data(), int(dashes.size()), 0);
    cairo_set_line_cap(cr, style.squareCaps ? CAIRO_LINE_CAP_SQUARE : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
}

void strokeLine(cairo_t* cr, QPointF from, QPointF to) {
    cairo_move_to(cr, from.x(), from.y());
    cairo_line_to(cr, to.x(), to.y());
    cairo_stroke(cr);
}

void appendUtf8(QByteArray& utf8, char32_t cp) {
    if (cp < 0x80) {
        utf8.append(char(cp));
        return;
    }
    utf8.append(QStringView(QChar::fromUcs4(cp)).toUtf8());
}

// The run's text in UTF-8 with one cluster per character, each naming its glyphs, so the PDF
// maps every glyph back to its character. Empty when the run's clusters do not describe its
// glyphs in order; the glyphs are then drawn without text.
struct TextClusters {
    QByteArray utf8;
    std::vector<cairo_text_cluster_t> clusters;
};

TextClusters textClusters(const GlyphRun& run, int glyphCount) {
    TextClusters result;
    const QString& text = run.text;
    if (run.clusters.size() != text.size() || text.isEmpty() || run.clusters.first() != 0)
        return {};
    for (qsizetype i = 0; i < text.size();) {
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        const char32_t cp = pair                       ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                            : text.at(i).isSurrogate() ? char32_t(QChar::ReplacementCharacter)
                                                       : char32_t(text.at(i).unicode());
        const qsizetype next = i + (pair ? 2 : 1);
        const int glyphEnd = next < text.size() ? run.clusters.at(next) : glyphCount;
        const int glyphs = glyphEnd - run.clusters.at(i);
        if (glyphs < 0 || glyphEnd > glyphCount)
            return {};
        const qsizetype before = result.utf8.size();
        appendUtf8(result.utf8, cp);
        result.clusters.push_back({int(result.utf8.size() - before), glyphs});
        i = next;
    }
    return result;
}

// Text runs that follow each other in one font, size and colour (the cells of a list, line after
// line) go to cairo as one call: cairo's cost is mostly per call, and the file is the same.
struct TextBatch {
    const GlyphRun* style = nullptr;
    std::vector<cairo_glyph_t> glyphs;
    QByteArray utf8;
    std::vector<cairo_text_cluster_t> clusters;

    bool joins(const GlyphRun& run) const {
        return style && run.fontFile == style->fontFile && run.fontIndex == style->fontIndex &&
               run.font.size == style->font.size && run.color == style->color;
    }
};

class PageWriter {
public:
    PageWriter(cairo_t* cr, const PdfOptions& options) : m_cr(cr), m_options(options) {}

    void operator()(const GlyphRun& run) {
        const int count = int(qMin(run.glyphs.size(), run.positions.size()));
        if (count == 0 || !(run.font.size > 0))
            return;
        const TextClusters text = textClusters(run, count);
        const std::vector<DecorationLine> decorations = textDecorations(run);
        // Glyphs without their text, and lines drawn over the text, go on their own.
        const bool alone = text.clusters.empty() || !decorations.empty();
        TextBatch& batch = alone ? startBatch() : batchFor(run);
        if (!batch.style)
            batch.style = &run;
        for (int i = 0; i < count; ++i) {
            const QPointF at = run.origin + run.positions.at(i);
            batch.glyphs.push_back({run.glyphs.at(i), at.x(), at.y()});
        }
        batch.utf8 += text.utf8;
        batch.clusters.insert(batch.clusters.end(), text.clusters.begin(), text.clusters.end());
        if (!alone || !flushText(text.clusters.empty()))
            return;
        for (const DecorationLine& line : decorations) {
            setPen(m_cr, {run.color, line.thickness, Qt::SolidLine});
            cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
            strokeLine(m_cr, line.from, line.to);
        }
    }

    // Draws the text waiting, batch after batch; false when the last batch's font cannot be had.
    bool flushText(bool withoutText = false) {
        bool drawn = false;
        for (const TextBatch& batch : m_batches)
            drawn = draw(batch, withoutText);
        m_batches.clear();
        return drawn;
    }

    void operator()(const LineItem& line) {
        flushText();
        if (drawsNothing(line.pen))
            return;
        setPen(m_cr, line.pen);
        strokeLine(m_cr, line.from, line.to);
    }

    void operator()(const PathItem& item) {
        flushText();
        appendPath(item.path);
        if (item.fill) {
            setColor(m_cr, *item.fill);
            cairo_set_fill_rule(m_cr, item.path.fillRule() == Qt::OddEvenFill ? CAIRO_FILL_RULE_EVEN_ODD
                                                                              : CAIRO_FILL_RULE_WINDING);
            cairo_fill_preserve(m_cr);
        }
        if (item.pen && !drawsNothing(*item.pen)) {
            setPen(m_cr, *item.pen);
            cairo_stroke_preserve(m_cr);
        }
        cairo_new_path(m_cr);
    }

    void operator()(const ImageItem& item) {
        flushText();
        if (!(item.rect.width() > 0 && item.rect.height() > 0))
            return;
        SurfacePtr image(pdfImageSurface(item, m_options));
        if (!image)
            return;
        cairo_save(m_cr);
        cairo_translate(m_cr, item.rect.x(), item.rect.y());
        cairo_scale(m_cr, item.rect.width() / cairo_image_surface_get_width(image.get()),
                    item.rect.height() / cairo_image_surface_get_height(image.get()));
        cairo_set_source_surface(m_cr, image.get(), 0, 0);
        cairo_paint(m_cr);
        cairo_restore(m_cr);
    }

private:
    // Draws what waits before it and starts a batch that follows it.
    TextBatch& startBatch() {
        flushText();
        return m_batches.emplace_back();
    }

    // The batch a run of text joins. With text grouped by font, runs of the colour of the waiting
    // ones join the batch of their font and size wherever it is: marks of one colour come out the
    // same in any order, and far fewer calls make them.
    TextBatch& batchFor(const GlyphRun& run) {
        if (!m_batches.empty() && m_batches.back().joins(run))
            return m_batches.back();
        if (!m_options.groupTextByFont || m_batches.empty() || m_batches.front().style->color != run.color)
            return startBatch();
        for (TextBatch& batch : m_batches)
            if (batch.joins(run))
                return batch;
        return m_batches.emplace_back();
    }

    bool draw(const TextBatch& batch, bool withoutText) {
        if (!selectFont(*batch.style))
            return false;
        setColor(m_cr, batch.style->color);
        if (withoutText)
            cairo_show_glyphs(m_cr, batch.glyphs.data(), int(batch.glyphs.size()));
        else
            cairo_show_text_glyphs(m_cr, batch.utf8.constData(), int(batch.utf8.size()), batch.glyphs.data(),
                                   int(batch.glyphs.size()), batch.clusters.data(),
                                   int(batch.clusters.size()), cairo_text_cluster_flags_t(0));
        return true;
    }

    // Runs of one font follow each other, so the font is set only when it changes.
    bool selectFont(const GlyphRun& run) {
        if (run.fontFile != m_fontFile || run.fontIndex != m_fontIndex) {
            m_fontFile = run.fontFile;
            m_fontIndex = run.fontIndex;
            m_face = cairoFontFace(run.fontFile, run.fontIndex);
            m_fontSize = 0;
            if (m_face)
                cairo_set_font_face(m_cr, m_face);
        }
        if (m_face && run.font.size != m_fontSize) {
            m_fontSize = run.font.size;
            cairo_set_font_size(m_cr, m_fontSize);
        }
        return m_face != nullptr;
    }

    void appendPath(const QPainterPath& path) const {
        cairo_new_path(m_cr);
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.isMoveTo()) {
                cairo_move_to(m_cr, e.x, e.y);
            } else if (e.isLineTo()) {
                cairo_line_to(m_cr, e.x, e.y);
            } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
                const QPainterPath::Element c2 = path.elementAt(i + 1);
                const QPainterPath::Element end = path.elementAt(i + 2);
                cairo_curve_to(m_cr, e.x, e.y, c2.x, c2.y, end.x, end.y);
                i += 2;
            }
        }
    }

    cairo_t* m_cr;
    const PdfOptions& m_options;
    QString m_fontFile;
    int m_fontIndex = -1;
    cairo_font_face_t* m_face = nullptr;
    double m_fontSize = 0;
    std::vector<TextBatch> m_batches; // waiting, in the order they are to be drawn
};

void writePage(cairo_surface_t* surface, const PreparedPage& page, const PdfOptions& options) {
    cairo_pdf_surface_set_size(surface, pageSide(page.size.width()), pageSide(page.size.height()));
    ContextPtr cr(cairo_create(surface));
    cairo_font_options_t* fontOptions = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(fontOptions, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(fontOptions, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr.get(), fontOptions);
    cairo_font_options_destroy(fontOptions);
    PageWriter writer(cr.get(), options);
    for (const DisplayItem& item : page.items)
        std::visit(writer, item.element);
    writer.flushText();
    cairo_show_page(cr.get());
}

EFCreateError createError(const QString& fileName, const QString& reason) {
    return EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

} // namespace

struct PdfWriter::State {
    QString fileName;
    PdfOptions options;
    QSaveFile file;
    SurfacePtr surface;
    explicit State(const QString& name) : fileName(name), file(name) {}
};

PdfWriter::PdfWriter(const QString& fileName, const PdfOptions& options)
    : m_state(std::make_unique<State>(fileName)) {
    m_state->options = options;
    // Until commit() the bytes go to a temporary file beside the target; a failure discards it.
    if (!m_state->file.open(QIODevice::WriteOnly))
        throw createError(fileName, m_state->file.errorString());
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::write(const PreparedPage& page) {
    State& s = *m_state;
    if (!s.surface)
        start(page.size);
    writePage(s.surface.get(), page, s.options);
    ++m_pageCount;
}

void PdfWriter::start(QSizeF firstSize) {
    State& s = *m_state;
    s.surface.reset(cairo_pdf_surface_create_for_stream(writeToFile, &s.file, pageSide(firstSize.width()),
                                                        pageSide(firstSize.height())));
    cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                   s.options.creator.toUtf8().constData());
    cairo_pdf_surface_set_metadata(s.surface.get(), CAIRO_PDF_METADATA_TITLE,
                                   s.options.title.toUtf8().constData());
}

void PdfWriter::finish() {
    State& s = *m_state;
    if (!s.surface)
        start(PreparedPage().size);
    cairo_surface_finish(s.surface.get());
    m_bytesAtFinish = s.file.pos();
    const cairo_status_t status = cairo_surface_status(s.surface.get());
    if (status != CAIRO_STATUS_SUCCESS)
        throw createError(s.fileName, s.file.error() != QFileDevice::NoError
                                          ? s.file.errorString()
                                          : QString::fromUtf8(cairo_status_to_string(status)));
    if (!s.file.commit())
        throw createError(s.fileName, s.file.errorString());
}

qint64 PdfWriter::bytesWritten() const {
    return m_state->file.isOpen() ? m_state->file.pos() : m_bytesAtFinish;
}

void exportPdf(const PreparedReport& report, const QString& fileName, const PdfOptions& options) {
    PdfWriter writer(fileName, options);
    for (const PreparedPage& page : report.pages)
        writer.write(page);
    writer.finish();
}

} // namespace ordexa::engine
