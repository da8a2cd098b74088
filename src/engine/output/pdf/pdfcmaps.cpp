#include "engine/output/pdf/pdfcmaps.h"

#include "engine/output/pdf/pdfsyntax.h"

namespace ordexa::engine::pdf {

namespace {

// The writing mode of the encodings: horizontal, said alike in the stream's dictionary and in its
// program.
constexpr int WritingMode = 0;

// A CMap's mappings: runs of codes as ranges ("begincidrange", "beginbfrange"), single codes apart
// ("begincidchar", "beginbfchar"), in blocks of at most a hundred entries, as a CMap must hold them.
class Mappings {
public:
    Mappings(QByteArray& out, const char* ranges, const char* singles, int codeBytes)
        : m_out(out), m_ranges{ranges, {}, 0}, m_singles{singles, {}, 0}, m_codeBytes(codeBytes) {}

    // Codes [from, end) mapped to what `destination` appends: the first code's, the others'
    // counting up from it.
    template <typename Destination> void add(size_t from, size_t end, Destination destination) {
        Blocks& blocks = end - from > 1 ? m_ranges : m_singles;
        blocks.entries.append('<');
        appendCode(blocks.entries, from);
        if (end - from > 1) {
            blocks.entries.append("><");
            appendCode(blocks.entries, end - 1);
        }
        blocks.entries.append('>');
        destination(blocks.entries);
        blocks.entries.append('\n');
        if (++blocks.count == BlockSize)
            flush(blocks);
    }
    void finish() {
        flush(m_ranges);
        flush(m_singles);
    }

private:
    static constexpr int BlockSize = 100;

    struct Blocks {
        const char* kind;
        QByteArray entries;
        int count = 0;
    };

    void appendCode(QByteArray& out, size_t code) const {
        if (m_codeBytes == 1)
            appendHex8(out, quint32(code));
        else
            appendHex16(out, quint32(code));
    }

    void flush(Blocks& blocks) {
        if (blocks.count == 0)
            return;
        appendInteger(m_out, blocks.count);
        m_out.append(" begin").append(blocks.kind).append('\n');
        m_out.append(blocks.entries);
        m_out.append("end").append(blocks.kind).append('\n');
        blocks.entries.clear();
        blocks.count = 0;
    }

    QByteArray& m_out;
    Blocks m_ranges;
    Blocks m_singles;
    int m_codeBytes;
};

// Up to the mappings: the CMap's character collection, name and type, then the range of its codes.
QByteArray head(const char* systemInfo, const QByteArray& name, int type, int codeBytes) {
    QByteArray out = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo";
    out.append(systemInfo).append("def\n/CMapName/").append(name).append(" def\n/CMapType ");
    appendInteger(out, type);
    out.append(" def\n");
    if (type == 1) {
        out.append("/WMode ");
        appendInteger(out, WritingMode);
        out.append(" def\n");
    }
    out.append(codeBytes == 1 ? "1 begincodespacerange\n<00><FF>\nendcodespacerange\n"
                              : "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n");
    return out;
}

void appendTail(QByteArray& out) {
    out.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
}

} // namespace

QByteArray encodingCMap(const QByteArray& name, const std::vector<quint32>& cids) {
    QByteArray out = head(CharacterCollection, name, 1, 1);
    Mappings mappings(out, "cidrange", "cidchar", 1);
    for (size_t code = 0; code < cids.size();) {
        // Codes whose CIDs follow each other are one range.
        size_t end = code + 1;
        while (end < cids.size() && cids[end] == cids[end - 1] + 1)
            ++end;
        mappings.add(code, end, [&](QByteArray& entry) {
            entry.append(' ');
            appendInteger(entry, cids[code]);
        });
        code = end;
    }
    mappings.finish();
    appendTail(out);
    return out;
}

QByteArray encodingCMapDictionary(const QByteArray& name) {
    QByteArray out = "/Type/CMap/CMapName/" + name + "/CIDSystemInfo" + CharacterCollection + "/WMode ";
    appendInteger(out, WritingMode);
    return out;
}

QByteArray toUnicodeCMap(const std::vector<QString>& texts, int codeBytes) {
    QByteArray out =
        head("<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>", "Adobe-Identity-UCS", 2, codeBytes);
    Mappings mappings(out, "bfrange", "bfchar", codeBytes);
    // Codes of single characters that follow each other, as the letters and digits of a font in
    // its glyphs' order do, are one range: within the 256 codes and the 256 characters whose last
    // byte a range counts up.
    const auto follows = [&](size_t code) {
        const QString& before = texts[code - 1];
        const QString& text = texts[code];
        return text.size() == 1 && before.size() == 1 && text[0].unicode() == before[0].unicode() + 1 &&
               (text[0].unicode() & 0xFF) != 0 && code % 256 != 0;
    };
    for (size_t code = 0; code < texts.size();) {
        const QString& text = texts[code];
        size_t end = code + 1;
        if (text.isNull()) {
            code = end;
            continue;
        }
        while (end < texts.size() && follows(end))
            ++end;
        mappings.add(code, end, [&](QByteArray& entry) {
            entry.append('<');
            for (QChar c : text)
                appendHex16(entry, c.unicode());
            entry.append('>');
        });
        code = end;
    }
    mappings.finish();
    appendTail(out);
    return out;
}

} // namespace ordexa::engine::pdf
