#include "engine/output/pdf/pdffonts.h"

#include "engine/output/pdf/pdfdeflate.h"
#include "engine/output/pdf/pdffontsubset.h"
#include "engine/output/pdf/pdfsyntax.h"
#include "engine/output/pdf/pdftounicode.h"

namespace ordexa::engine::pdf {

bool DocumentFonts::Font::mapText(quint32 glyph, QStringView text) {
    if (glyph >= texts.size())
        return false;
    QString& known = texts[glyph];
    if (known.isNull()) {
        known = text.toString();
        return true;
    }
    return known == text;
}

DocumentFonts::Font* DocumentFonts::font(const QString& fontFile, int faceIndex) {
    // Runs of one font follow each other: the last one asked for is nearly always the one.
    if (m_last && faceIndex == m_lastIndex && fontFile == m_lastFile)
        return m_last;
    Font* found = nullptr;
    for (const auto& [key, font] : m_byFile)
        if (key.second == faceIndex && key.first == fontFile)
            found = font;
    if (!found) {
        auto program = FontProgram::of(fontFile, faceIndex);
        if (program) {
            auto font = std::make_unique<Font>();
            font->object = m_writer.reserve();
            font->resource = "F" + QByteArray::number(qsizetype(m_fonts.size()) + 1);
            font->used.assign(program->glyphCount(), 0);
            font->texts.resize(program->glyphCount());
            font->program = std::move(program);
            found = font.get();
            m_fonts.push_back(std::move(font));
        }
        m_byFile.emplace_back(std::make_pair(fontFile, faceIndex), found);
    }
    m_last = found;
    m_lastFile = fontFile;
    m_lastIndex = faceIndex;
    return found;
}

void DocumentFonts::finish() {
    for (const auto& font : m_fonts)
        write(*font);
}

namespace {

// Widths of the used glyphs, consecutive ids in one list: "[3[277.832 0 556.152]17[...]]".
QByteArray widths(const DocumentFonts::Font& font, const std::vector<quint32>& glyphs) {
    QByteArray out = "[";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const bool starts = i == 0 || glyphs[i] != glyphs[i - 1] + 1;
        if (starts) {
            if (i > 0)
                out.append(']');
            appendInteger(out, glyphs[i]);
            out.append('[');
        } else {
            out.append(' ');
        }
        appendNumber(out, font.program->advance(glyphs[i]));
    }
    if (!glyphs.empty())
        out.append(']');
    out.append(']');
    return out;
}

void appendNumbers(QByteArray& out, std::initializer_list<double> numbers) {
    bool first = true;
    for (double number : numbers) {
        if (!first)
            out.append(' ');
        first = false;
        appendNumber(out, number);
    }
}

} // namespace

void DocumentFonts::write(const Font& font) {
    const FontProgram& program = *font.program;
    std::vector<quint32> glyphs;
    for (size_t glyph = 0; glyph < font.used.size(); ++glyph)
        if (font.used[glyph])
            glyphs.push_back(quint32(glyph));
    const std::shared_ptr<const FontSubset> subset = fontSubset(font.program, glyphs);
    const QByteArray name = subset->tag + '+' + program.postScriptName();

    QByteArray fileDictionary;
    if (program.cff()) {
        fileDictionary = "/Subtype/OpenType";
    } else {
        fileDictionary = "/Length1 ";
        appendInteger(fileDictionary, subset->length);
    }
    const int file = m_writer.writeStream(fileDictionary, subset->deflated, true);

    // Symbolic (its glyphs are not a standard character set), serif and fixed pitch as they are.
    int flags = 4;
    if (program.fixedPitch)
        flags |= 1;
    if (program.serif)
        flags |= 2;
    if (program.italicAngle != 0)
        flags |= 64;
    QByteArray descriptor = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
    appendInteger(descriptor, flags);
    descriptor.append("/FontBBox[");
    appendNumbers(descriptor, {program.bbox[0], program.bbox[1], program.bbox[2], program.bbox[3]});
    descriptor.append("]/ItalicAngle ");
    appendNumber(descriptor, program.italicAngle);
    descriptor.append("/Ascent ");
    appendNumber(descriptor, program.ascent);
    descriptor.append("/Descent ");
    appendNumber(descriptor, program.descent);
    descriptor.append("/CapHeight ");
    appendNumber(descriptor, program.capHeight);
    descriptor.append("/StemV 80");
    descriptor.append(program.cff() ? "/FontFile3 " : "/FontFile2 ");
    appendReference(descriptor, file);
    descriptor.append(">>");
    const int descriptorObject = m_writer.write(descriptor);

    QByteArray cidFont = program.cff() ? "<</Type/Font/Subtype/CIDFontType0/BaseFont/"
                                       : "<</Type/Font/Subtype/CIDFontType2/BaseFont/";
    cidFont.append(name);
    cidFont.append("/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ");
    appendReference(cidFont, descriptorObject);
    cidFont.append("/W");
    cidFont.append(widths(font, glyphs));
    if (!program.cff())
        cidFont.append("/CIDToGIDMap/Identity");
    cidFont.append(">>");
    const int cidFontObject = m_writer.write(cidFont);

    const int toUnicode = m_writer.writeStream({}, deflate(toUnicodeCMap(font.texts)), true);

    QByteArray type0 =
        "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    appendReference(type0, cidFontObject);
    type0.append("]/ToUnicode ");
    appendReference(type0, toUnicode);
    type0.append(">>");
    m_writer.write(font.object, type0);
}

} // namespace ordexa::engine::pdf
