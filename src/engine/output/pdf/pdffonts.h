#pragma once

#include "engine/output/pdf/pdffontprogram.h"
#include "engine/output/pdf/pdfobjectwriter.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace ordexa::engine::pdf {

// The fonts of one document: each font file's face becomes one Type 0 font (Identity-H, two-byte
// glyph ids) whose glyphs and texts are gathered as the pages are written, and whose subset,
// widths and ToUnicode map are written once the last page is.
class DocumentFonts {
public:
    struct Font {
        std::shared_ptr<const FontProgram> program;
        int object = 0;      // the Type 0 font, written at the end
        QByteArray resource; // its name in the pages' resources
        std::vector<char> used;
        std::vector<QString> texts; // per glyph id, what it stands for (null: nothing known)
        // Per glyph id, the one character it stands for (0: none known, or more than one): the
        // look-up every glyph of every page makes, kept apart from the texts.
        std::vector<char16_t> character;

        void use(quint32 glyph) {
            if (glyph < used.size())
                used[glyph] = 1;
        }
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

    void finish();

private:
    void write(const Font& font);

    PdfObjectWriter& m_writer;
    std::vector<std::unique_ptr<Font>> m_fonts;
    std::vector<std::pair<std::pair<QString, int>, Font*>> m_byFile;
    Font* m_last = nullptr;
    QString m_lastFile;
    int m_lastIndex = -1;
};

} // namespace ordexa::engine::pdf
