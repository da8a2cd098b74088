#include "engine/output/pdf/pdffonts.h"

#include "engine/output/pdf/pdfcmaps.h"
#include "engine/output/pdf/pdfdeflate.h"
#include "engine/output/pdf/pdffontsubset.h"
#include "engine/output/pdf/pdfsyntax.h"

namespace ordexa::engine::pdf {

bool DocumentFonts::Font::recordText(quint32 glyph, QStringView text) {
    if (glyph >= texts.size())
        return false;
    QString& known = texts[glyph];
    if (known.isNull()) {
        known = text.toString();
        if (text.size() == 1)
            character[glyph] = text.front().unicode();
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
            font->wide = program->cff();
            font->codes.assign(program->glyphCount(), Font::Unused);
            font->texts.resize(program->glyphCount());
            font->character.assign(program->glyphCount(), 0);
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

namespace {

constexpr quint32 CodesPerPage = 256;

// The code of a CID: 29 above it, round the page. The standard order of a TrueType font's first
// glyphs puts the printable ASCII characters 29 below their own codes, so their text is written as
// itself: the strings compress as plain text does and meet the bytes a string must escape only
// where the text has them.
constexpr quint32 CodeShift = 29;

quint32 codeOf(quint32 cid) {
    return (cid + CodeShift) % CodesPerPage;
}

// The CIDs of the first code page a glyph beyond its ids may take, in the order they are taken:
// 1 and 2 first, in the standard order glyphs that text never draws (.null and the carriage
// return) and that keep the map of CIDs to glyphs short, then the rarest letters' from the top.
// Never 0, the .notdef glyph.
constexpr quint32 SpareCids = CodesPerPage - 1;
quint32 spareCid(quint32 n) {
    return n < 2 ? n + 1 : CodesPerPage + 1 - n;
}

} // namespace

DocumentFonts::CodePage& DocumentFonts::addPage(Font& font) {
    CodePage& page = font.pages.emplace_back();
    page.object = m_writer.reserve();
    page.resource = "F" + QByteArray::number(++m_codePages);
    return page;
}

quint32 DocumentFonts::assign(Font& font, quint32 glyph) {
    if (font.pages.empty()) {
        std::vector<quint32>& first = addPage(font).glyphs;
        if (!font.wide)
            for (quint32 cid = 0; cid < CodesPerPage; ++cid)
                first.push_back(cid);
    }
    if (font.wide) {
        font.codes[glyph] = quint16(glyph);
        return glyph;
    }
    quint32 cid = CodesPerPage; // none yet
    if (glyph < CodesPerPage && !font.taken[glyph])
        cid = glyph;
    while (cid == CodesPerPage && font.spares < SpareCids) {
        const quint32 spare = spareCid(font.spares++);
        if (!font.taken[spare])
            cid = spare;
    }
    quint32 code = 0;
    if (cid < CodesPerPage) {
        font.taken.set(cid);
        font.pages.front().glyphs[cid] = glyph;
        code = codeOf(cid);
    } else {
        if (font.pages.size() == 1 || font.pages.back().glyphs.size() == CodesPerPage)
            addPage(font).glyphs.reserve(CodesPerPage);
        std::vector<quint32>& glyphs = font.pages.back().glyphs;
        code = quint32(font.pages.size() - 1) * CodesPerPage + codeOf(quint32(glyphs.size()));
        glyphs.push_back(glyph);
    }
    font.codes[glyph] = quint16(code);
    return code;
}

void DocumentFonts::finish() {
    for (const auto& font : m_fonts)
        write(*font);
}

int DocumentFonts::encoding() {
    if (m_encoding == 0) {
        std::vector<quint32> cids(CodesPerPage);
        for (quint32 cid = 0; cid < CodesPerPage; ++cid)
            cids[codeOf(cid)] = cid;
        const QByteArray name = "ShiftedCids";
        m_encoding =
            m_writer.writeStream(encodingCMapDictionary(name), deflate(encodingCMap(name, cids)), true);
    }
    return m_encoding;
}

namespace {

// Widths of the CIDs (ascending) with their glyphs, consecutive CIDs in one list:
// "[3[277.832 0 556.152]17[...]]".
QByteArray widths(const FontProgram& program, const std::vector<std::pair<quint32, quint32>>& cids) {
    QByteArray out = "[";
    for (size_t i = 0; i < cids.size(); ++i) {
        const bool starts = i == 0 || cids[i].first != cids[i - 1].first + 1;
        if (starts) {
            if (i > 0)
                out.append(']');
            appendInteger(out, cids[i].first);
            out.append('[');
        } else {
            out.append(' ');
        }
        appendNumber(out, program.advance(cids[i].second));
    }
    if (!cids.empty())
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

// A CIDFont's dictionary up to its widths, left open for what its kind adds.
QByteArray cidFontDictionary(const char* subtype, const QByteArray& name, int descriptor,
                             const FontProgram& program,
                             const std::vector<std::pair<quint32, quint32>>& cids) {
    QByteArray out = QByteArray("<</Type/Font/Subtype/") + subtype + "/BaseFont/" + name + "/CIDSystemInfo" +
                     CharacterCollection + "/FontDescriptor ";
    appendReference(out, descriptor);
    out.append("/W");
    out.append(widths(program, cids));
    return out;
}

QByteArray type0Font(const QByteArray& name, const QByteArray& encoding, int cidFont, int toUnicode) {
    QByteArray type0 =
        "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding" + encoding + "/DescendantFonts[";
    appendReference(type0, cidFont);
    type0.append("]/ToUnicode ");
    appendReference(type0, toUnicode);
    type0.append(">>");
    return type0;
}

} // namespace

void DocumentFonts::write(const Font& font) {
    std::vector<quint32> glyphs;
    for (size_t glyph = 0; glyph < font.codes.size(); ++glyph)
        if (font.codes[glyph] != Font::Unused)
            glyphs.push_back(quint32(glyph));
    const std::shared_ptr<const FontSubset> subset = fontSubset(font.program, glyphs);
    const QByteArray name = subset->tag + '+' + font.program->postScriptName();
    const int descriptor = writeDescriptor(font, *subset, name);
    if (font.wide)
        writeWide(font, name, descriptor, glyphs);
    else
        for (size_t index = 0; index < font.pages.size(); ++index)
            writeCodePage(font, index, name, descriptor);
}

void DocumentFonts::writeWide(const Font& font, const QByteArray& name, int descriptor,
                              const std::vector<quint32>& glyphs) {
    std::vector<std::pair<quint32, quint32>> cids;
    for (quint32 glyph : glyphs)
        cids.emplace_back(glyph, glyph);
    QByteArray cidFont = cidFontDictionary("CIDFontType0", name, descriptor, *font.program, cids);
    cidFont.append(">>");
    const int cidFontObject = m_writer.write(cidFont);
    const int toUnicode = m_writer.writeStream({}, deflate(toUnicodeCMap(font.texts, 2)), true);
    m_writer.write(font.pages.front().object, type0Font(name, "/Identity-H", cidFontObject, toUnicode));
}

void DocumentFonts::writeCodePage(const Font& font, size_t index, const QByteArray& name, int descriptor) {
    const CodePage& page = font.pages[index];
    // The CIDs glyphs have taken (on the first page, not all of them), with their glyphs and texts.
    std::vector<std::pair<quint32, quint32>> cids;
    std::vector<QString> texts(CodesPerPage);
    bool identity = true;
    for (quint32 cid = 0; cid < page.glyphs.size(); ++cid) {
        const quint32 glyph = page.glyphs[cid];
        if (glyph >= font.codes.size() || font.codes[glyph] != index * CodesPerPage + codeOf(cid))
            continue;
        cids.emplace_back(cid, glyph);
        texts[codeOf(cid)] = font.texts[glyph];
        identity = identity && glyph == cid;
    }

    QByteArray cidFont = cidFontDictionary("CIDFontType2", name, descriptor, *font.program, cids);
    cidFont.append("/CIDToGIDMap");
    if (identity) {
        cidFont.append("/Identity");
    } else {
        // Two bytes a CID, up to the last one taken; those between that none took, .notdef.
        QByteArray map(qsizetype(cids.back().first + 1) * 2, '\0');
        for (const auto& [cid, glyph] : cids) {
            map[qsizetype(cid) * 2] = char(glyph >> 8);
            map[qsizetype(cid) * 2 + 1] = char(glyph & 0xFF);
        }
        cidFont.append(' ');
        appendReference(cidFont, m_writer.writeStream({}, deflate(map), true));
    }
    cidFont.append(">>");
    const int cidFontObject = m_writer.write(cidFont);

    const int toUnicode = m_writer.writeStream({}, deflate(toUnicodeCMap(texts, 1)), true);
    QByteArray encodingReference = " ";
    appendReference(encodingReference, encoding());
    m_writer.write(page.object, type0Font(name, encodingReference, cidFontObject, toUnicode));
}

int DocumentFonts::writeDescriptor(const Font& font, const FontSubset& subset, const QByteArray& name) {
    const FontProgram& program = *font.program;
    QByteArray fileDictionary;
    if (program.cff()) {
        fileDictionary = "/Subtype/OpenType";
    } else {
        fileDictionary = "/Length1 ";
        appendInteger(fileDictionary, subset.length);
    }
    const int file = m_writer.writeStream(fileDictionary, subset.deflated, true);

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
    return m_writer.write(descriptor);
}

} // namespace ordexa::engine::pdf
