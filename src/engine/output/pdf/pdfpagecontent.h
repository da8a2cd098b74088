#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/pdf/pdfcontentstream.h"
#include "engine/output/pdf/pdffonts.h"
#include "engine/output/pdf/pdfimages.h"
#include "engine/output/pdfexport.h"

#include <QByteArray>
#include <vector>

namespace ordexa::engine::pdf {

// A page's display list drawn as PDF operators: text as runs of glyph codes (positions written only
// where they differ from the font's advances), lines, outlines and fills as the pen's stroke style
// says, pictures as image XObjects. The fonts and pictures it uses are the document's.
class PageContent {
public:
    PageContent(const PreparedPage& page, DocumentFonts& fonts, DocumentImages& images,
                const PdfOptions& options);

    QByteArrayView operators() const { return m_stream.bytes(); }
    // The page's resource dictionary: its fonts, pictures and opacities.
    QByteArray resources() const;

    void operator()(const GlyphRun& run);
    void operator()(const LineItem& line);
    void operator()(const PathItem& item);
    void operator()(const ImageItem& item);

private:
    // Runs of text of one font, size and colour, written in one text object.
    struct TextBatch {
        DocumentFonts::Font* font = nullptr;
        const GlyphRun* style = nullptr;
        std::vector<const GlyphRun*> runs;

        bool joins(const GlyphRun& run, const DocumentFonts::Font* runFont) const {
            return font == runFont && run.font.size == style->font.size && run.color == style->color;
        }
    };

    TextBatch& startBatch(DocumentFonts::Font* font, const GlyphRun& run);
    TextBatch& batchFor(DocumentFonts::Font* font, const GlyphRun& run);
    void flushText();
    void writeBatch(const TextBatch& batch);
    void writeGlyphs(const GlyphRun& run, DocumentFonts::Font& font);
    void setPen(const PenSpec& pen);
    void setFill(const QColor& color);
    // Shows the glyphs that follow in a code page of the batch's font.
    void useCodePage(const DocumentFonts::Font& font, quint32 page);
    // A colour's opacity as the document may show it.
    int alphaOf(const QColor& color) const;

    DocumentFonts& m_fonts;
    DocumentImages& m_images;
    const PdfOptions& m_options;
    ContentStream m_stream;
    std::vector<TextBatch> m_batches;               // waiting, in the order they are to be written
    std::vector<ContentStream::Glyph> m_lineGlyphs; // room for the line being written
    std::vector<const DocumentFonts::CodePage*> m_pageFonts;
    quint32 m_codePage = 0; // of the glyphs being written
    std::vector<DocumentImages::Placed> m_pageImages;
};

} // namespace ordexa::engine::pdf
