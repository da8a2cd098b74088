#pragma once

#include "engine/output/pdf/pdffontprogram.h"
#include "engine/output/pdf/pdffontsubset.h"
#include "engine/output/pdf/pdfobjectwriter.h"

#include <QByteArray>
#include <QString>
#include <bitset>
#include <deque>
#include <memory>
#include <vector>

namespace ordexa::engine::pdf {

// The fonts of one document: each font file's face, its glyphs and texts gathered as the pages
// are written, its subset and descriptor written once the last page is.
//
// Pages show a TrueType face's glyphs through one-byte codes, half the bytes of the glyph ids, in
// code pages: each a Type 0 font with a CIDFont of its own (CIDs 0 to 255, which readers map to
// text within the codes' one-byte range) over the face's font file, and a ToUnicode map. Every
// code page encodes its CIDs alike, through one CMap embedded once in the document. The first
// code page's CIDs are the first 256 glyph ids, where the letters, digits and signs of Western
// text lie, so its CIDs need no map to the glyphs; a glyph beyond them takes a CID no glyph has
// taken there, mapped to it, and once that page is full, further code pages take the glyphs in the
// order the pages first use them.
//
// A face with CFF outlines cannot map its CIDs to other glyphs: its glyph ids are its codes, two
// bytes each (Identity-H), in one font.
class DocumentFonts {
public:
    struct CodePage {
        int object = 0;              // the Type 0 font, written at the end
        QByteArray resource;         // its name in the pages' resources
        std::vector<quint32> glyphs; // per CID, the glyph id (one-byte codes only)
    };
    struct Font {
        std::shared_ptr<const FontProgram> program;
        bool wide = false;          // two-byte glyph ids as codes
        std::deque<CodePage> pages; // never moved: pages being written point at them
        // The first code page's CIDs glyphs have taken, and how far the search for one no glyph
        // has taken has gone.
        std::bitset<256> taken;
        quint32 spares = 0;
        // Per glyph id, its code page and code (page * 256 + code), or for two-byte codes the id
        // itself; Unused before its first use.
        std::vector<quint16> codes;
        std::vector<QString> texts; // per glyph id, what it stands for (null: nothing known)
        // Per glyph id, the one character it stands for (0: none known, or more than one): the
        // look-up every glyph of every page makes, kept apart from the texts.
        std::vector<char16_t> character;

        static constexpr quint16 Unused = 0xFFFF; // beyond the 65,535 glyphs a face can have

        // The glyph a page draws for a glyph id: the font's .notdef for an id it does not have.
        quint32 drawn(quint32 glyph) const { return glyph < codes.size() ? glyph : 0; }
        // Records the text a glyph stands for; false when the glyph already stands for another.
        bool mapText(quint32 glyph, QStringView text) {
            if (text.size() == 1 && glyph < character.size() && character[glyph] != 0)
                return character[glyph] == text.front().unicode();
            return recordText(glyph, text);
        }
        bool recordText(quint32 glyph, QStringView text);
    };

    explicit DocumentFonts(PdfObjectWriter& writer) : m_writer(writer) {}

    // The document's font of a font file's face; nullptr when the file cannot be read.
    Font* font(const QString& fontFile, int faceIndex);
    // A drawn glyph's code, given at its first use: page * 256 + code, or the glyph id of a font
    // with two-byte codes.
    quint32 code(Font& font, quint32 glyph) {
        const quint16 known = font.codes[glyph];
        return known != Font::Unused ? known : assign(font, glyph);
    }

    void finish();

private:
    quint32 assign(Font& font, quint32 glyph);
    CodePage& addPage(Font& font);
    void write(const Font& font);
    void writeWide(const Font& font, const QByteArray& name, int descriptor,
                   const std::vector<quint32>& glyphs);
    void writeCodePage(const Font& font, size_t index, const QByteArray& name, int descriptor);
    int writeDescriptor(const Font& font, const FontSubset& subset, const QByteArray& name);
    // The CMap of the one-byte codes, written once.
    int encoding();

    PdfObjectWriter& m_writer;
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::vector<std::pair<std::pair<QString, int>, Font*>> m_byFile;
    Font* m_last = nullptr;
    QString m_lastFile;
    int m_lastIndex = -1;
    int m_codePages = 0;
    int m_encoding = 0;
};

} // namespace ordexa::engine::pdf
