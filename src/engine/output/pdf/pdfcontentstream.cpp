#include "engine/output/pdf/pdfcontentstream.h"

#include "engine/output/pdf/pdfsyntax.h"

#include <cmath>
#include <cstring>

namespace ordexa::engine::pdf {

ContentStream::ContentStream(double pageHeight) {
    m_out.append("1 0 0 -1 0 ");
    appendNumber(m_out, pageHeight);
    m_out.append(" cm\n");
}

void ContentStream::color(const QColor& color, const char* op) {
    appendNumber(m_out, color.redF());
    m_out.append(' ');
    appendNumber(m_out, color.greenF());
    m_out.append(' ');
    appendNumber(m_out, color.blueF());
    m_out.append(op);
}

void ContentStream::fillColor(const QColor& color) {
    if (color.rgb() == m_fill)
        return;
    m_fill = color.rgb();
    this->color(color, " rg\n");
}

void ContentStream::strokeColor(const QColor& color) {
    if (color.rgb() == m_stroke)
        return;
    m_stroke = color.rgb();
    this->color(color, " RG\n");
}

void ContentStream::lineStyle(double width, const QList<qreal>& dashes, bool squareCaps) {
    if (!m_joinsSet) {
        // Mitred joins are PDF's default; said once so no reader's default can differ.
        m_out.append("0 j\n");
        m_joinsSet = true;
    }
    if (width != m_width) {
        m_width = width;
        appendNumber(m_out, width);
        m_out.append(" w\n");
    }
    QList<qreal> scaled;
    for (qreal dash : dashes)
        scaled.append(dash * width);
    if (scaled != m_dashes) {
        m_dashes = scaled;
        m_out.append('[');
        for (qsizetype i = 0; i < scaled.size(); ++i) {
            if (i > 0)
                m_out.append(' ');
            appendNumber(m_out, scaled[i]);
        }
        m_out.append("] 0 d\n");
    }
    if (squareCaps != m_squareCaps) {
        m_squareCaps = squareCaps;
        m_out.append(squareCaps ? "2 J\n" : "0 J\n");
    }
}

QByteArray ContentStream::opacityName(std::pair<int, int> opacity) {
    QByteArray name = "A";
    appendInteger(name, opacity.first);
    name.append('_');
    appendInteger(name, opacity.second);
    return name;
}

void ContentStream::opacity(int fill, int stroke) {
    const std::pair<int, int> wanted(fill, stroke);
    if (wanted == m_opacity)
        return;
    m_opacity = wanted;
    if (!m_opacities.contains(wanted))
        m_opacities.append(wanted);
    m_out.append('/');
    m_out.append(QByteArrayView(opacityName(wanted)));
    m_out.append(" gs\n");
}

void ContentStream::point(QPointF at) {
    appendNumber(m_out, at.x());
    m_out.append(' ');
    appendNumber(m_out, at.y());
}

void ContentStream::moveTo(QPointF at) {
    point(at);
    m_out.append(" m\n");
}

void ContentStream::lineTo(QPointF at) {
    point(at);
    m_out.append(" l\n");
}

void ContentStream::curveTo(QPointF c1, QPointF c2, QPointF end) {
    point(c1);
    m_out.append(' ');
    point(c2);
    m_out.append(' ');
    point(end);
    m_out.append(" c\n");
}

void ContentStream::path(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            moveTo(e);
        } else if (e.isLineTo()) {
            lineTo(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            curveTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
}

void ContentStream::fill(bool evenOdd) {
    m_out.append(evenOdd ? "f*\n" : "f\n");
}

void ContentStream::stroke() {
    m_out.append("S\n");
}

void ContentStream::fillAndStroke(bool evenOdd) {
    m_out.append(evenOdd ? "B*\n" : "B\n");
}

void ContentStream::image(const QByteArray& name, const QRectF& rect) {
    // The image's first row at the rectangle's top in this y-down space.
    m_out.append("q ");
    appendNumber(m_out, rect.width());
    m_out.append(" 0 0 ");
    appendNumber(m_out, -rect.height());
    m_out.append(' ');
    point(rect.bottomLeft());
    m_out.append(" cm /");
    m_out.append(name);
    m_out.append(" Do Q\n");
}

void ContentStream::beginText(const QByteArray& font, bool twoByteCodes) {
    m_twoByteCodes = twoByteCodes;
    m_out.append("BT");
    setFont(font);
    m_hasLine = false;
}

void ContentStream::setFont(const QByteArray& font) {
    m_out.append(" /");
    m_out.append(font);
    m_out.append(" 1 Tf\n");
}

void ContentStream::switchFont(const QByteArray& font) {
    // A font is set between strings: the glyphs shown so far go first, and the next ones follow
    // on from where they end, at the line's pen.
    if (m_glyphLine.size() > 1) {
        showGlyphs();
        m_glyphLine.clear();
        m_inString = false;
        m_array = false;
    }
    setFont(font);
}

void ContentStream::endText() {
    m_out.append("ET\n");
}

void ContentStream::appendMove(double dxUnits, double dyUnits, double dx, double dy) {
    const auto write = [dx, dy](char* out) {
        out = writeNumber(out, dx, 4);
        *out++ = ' ';
        out = writeNumber(out, dy, 4);
        std::memcpy(out, " Td", 3);
        return out + 3;
    };
    constexpr double Kept = 1e15; // moves beyond any page are written as they come
    if (!(std::abs(dxUnits) < Kept && std::abs(dyUnits) < Kept)) {
        m_out.endAt(write(m_out.room(sizeof(Move::text))));
        return;
    }
    // The few moves of a list's rows come again row after row: their text is written once.
    const qint64 x = qint64(dxUnits);
    const qint64 y = qint64(dyUnits);
    const quint64 hash = (quint64(x) * 0x9E3779B97F4A7C15ull) ^ (quint64(y) * 0xC2B2AE3D27D4EB4Full);
    Move& move = m_moves[size_t(hash >> 60)];
    if (move.length == 0 || move.dx != x || move.dy != y) {
        move.dx = x;
        move.dy = y;
        move.length = quint8(write(move.text) - move.text);
    }
    m_out.append(move.text, move.length);
}

void ContentStream::beginGlyphs(QPointF at, double size, double spacing) {
    // Six places: the spacing adds up over a line, and a line of a hundred glyphs then drifts
    // less than the finest shift.
    spacing = roundHalfAway(spacing * 1e6) / 1e6;
    if (spacing != m_spacing) {
        // Character spacing belongs to the text state, which lasts beyond the text object.
        m_spacing = spacing;
        appendNumber(m_out, spacing, 6);
        m_out.append(" Tc ");
    }
    if (m_hasLine && size == m_size) {
        // A line of the size before it moves from that line's start, in units of the size: the
        // moves of a list repeat row after row and compress to next to nothing. The move is
        // taken from where the reader's line really is, so rounding never adds up.
        const double dxUnits = roundHalfAway((at.x() - m_line.x()) * 10000 / size);
        const double dyUnits = roundHalfAway((m_line.y() - at.y()) * 10000 / size);
        const double dx = dxUnits / 10000;
        const double dy = dyUnits / 10000;
        appendMove(dxUnits, dyUnits, dx, dy);
        m_line += QPointF(dx * size, -dy * size);
    } else {
        // Upright glyphs of the size in the turned space.
        m_size = size;
        appendNumber(m_out, size);
        m_out.append(" 0 0 ");
        appendNumber(m_out, -size);
        m_out.append(' ');
        point(at);
        m_out.append(" Tm");
        m_line = QPointF(roundHalfAway(at.x() * 1000) / 1000, roundHalfAway(at.y() * 1000) / 1000);
        m_hasLine = true;
    }
    m_pen = m_line.x();
    m_glyphLine.clear();
    m_glyphLine.append('(');
    m_inString = true;
    m_array = false;
}

void ContentStream::glyphs(std::span<const Glyph> glyphs) {
    // A line's glyphs in one walk, the pen and the string's state in locals: a list page writes
    // thousands of glyphs, and every byte written through the buffer's pointer could otherwise
    // have changed the members.
    char* out = m_glyphLine.room(glyphs.size() * (MaxNumberLength + MaxCodeLength + 2));
    // A line's first glyph stands where the line starts (after a switch of font the line's bytes
    // start afresh, without the bracket).
    bool first = m_glyphLine.size() == 1;
    double pen = m_pen;
    bool inString = m_inString;
    bool array = m_array;
    const double size = m_size;
    const double spacing = m_spacing;
    const bool twoByteCodes = m_twoByteCodes;
    for (const Glyph& glyph : glyphs) {
        // The shift in thousandths of the size, to a tenth: the next glyph lands within a
        // twenty-thousandth of the size of its place, and the error does not add up along the
        // line. Most glyphs stand where the advances put them: rounding to nothing is decided
        // without the rounding's library call.
        const double scaled = first ? 0 : (pen - glyph.x) * 10000 / size;
        first = false;
        const double shift = std::abs(scaled) < 0.5 ? 0 : roundHalfAway(scaled) / 10;
        if (shift != 0) {
            array = true;
            if (inString) {
                *out++ = ')';
                inString = false;
            }
            out = writeNumber(out, shift, 1);
            pen -= shift * size / 1000;
        }
        if (!inString) {
            *out++ = '(';
            inString = true;
        }
        out = twoByteCodes ? writeCode16(out, glyph.code) : writeCode(out, char(glyph.code));
        pen += glyph.advance * size / 1000;
        if (spacing != 0)
            pen += spacing * size;
    }
    m_glyphLine.endAt(out);
    m_pen = pen;
    m_inString = inString;
    m_array = array;
}

void ContentStream::showGlyphs() {
    if (m_inString)
        m_glyphLine.append(')');
    m_inString = false;
    if (m_array)
        m_out.append('[');
    m_out.append(m_glyphLine);
    m_out.append(m_array ? "]TJ" : "Tj");
}

void ContentStream::endGlyphs() {
    showGlyphs();
    m_out.append('\n');
}

void ContentStream::beginActualText(const QString& text) {
    QByteArray marked = "/Span<</ActualText ";
    appendTextString(marked, text);
    marked.append(">>BDC\n");
    m_out.append(marked);
}

void ContentStream::endActualText() {
    m_out.append("EMC\n");
}

} // namespace ordexa::engine::pdf
