/*
 * Builds the CMap as text between a fixed prologue and epilogue. Entries collect in a buffer of
 * their own, because each block states its count before its entries, and go out whenever the block
 * is full.
 */
#include "engine/output/pdf/pdftounicode.h"

#include "engine/output/pdf/pdfsyntax.h"

namespace ordexa::engine::pdf {

namespace {

// A CMap's bfchar blocks hold at most a hundred entries each.
constexpr int BlockSize = 100;

void appendBlock(QByteArray& out, const QByteArray& entries, int count) {
    appendInteger(out, count);
    out.append(" beginbfchar\n");
    out.append(entries);
    out.append("endbfchar\n");
}

} // namespace

QByteArray toUnicodeCMap(const std::vector<QString>& texts) {
    QByteArray out = "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
                     "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
                     "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    QByteArray entries;
    int count = 0;
    for (size_t glyph = 0; glyph < texts.size(); ++glyph) {
        const QString& text = texts[glyph];
        if (text.isNull())
            continue;
        entries.append('<');
        // Glyph 3 standing for "fi" gives <0003><00660069>. The index must fit 16 bits, as its
        // higher bits would be dropped.
        appendHex16(entries, quint32(glyph));
        entries.append("><");
        for (QChar c : text)
            appendHex16(entries, c.unicode());
        entries.append(">\n");
        if (++count == BlockSize) {
            appendBlock(out, entries, count);
            entries.clear();
            count = 0;
        }
    }
    // The last, partly filled block: 250 entries make blocks of 100, 100 and 50, while exactly 100
    // leave nothing here.
    if (count > 0)
        appendBlock(out, entries, count);
    out.append("endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n");
    return out;
}

} // namespace ordexa::engine::pdf
