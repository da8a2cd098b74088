/*
 * Draws a page's items on a QPainter, in list order, so a later item covers an earlier one.
 * paintPage sets the render hints and the scale, then sends each item's element to the matching
 * overload of ItemPainter. The painter's pen and brush carry over from item to item, so each
 * overload that draws with them sets them first.
 */
#include "engine/output/pagepainter.h"

#include "engine/output/rawfonts.h"
#include "engine/output/strokestyle.h"
#include "engine/output/textdecorations.h"

#include <QGlyphRun>
#include <QPainter>

namespace ordexa::engine {

namespace {

// Qt measures a dash pattern in multiples of the pen's width, so the dashes grow with the line. An
// empty pattern leaves the pen solid.
QPen qtPen(const PenSpec& spec) {
    QPen pen(spec.color, spec.width);
    const StrokeStyle style = strokeStyle(spec.style);
    if (!style.dashes.isEmpty())
        pen.setDashPattern(style.dashes);
    pen.setCapStyle(style.squareCaps ? Qt::SquareCap : Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

class ItemPainter {
public:
    explicit ItemPainter(QPainter& painter) : m_painter(painter) {}

    void operator()(const GlyphRun& run) const {
        const int count = int(run.glyphs().size());
        // Written as a negation so that a NaN size is turned away too.
        if (count == 0 || !(run.font.size > 0))
            return;
        QGlyphRun glyphs;
        glyphs.setRawFont(rawFont(run.fontFile, run.font.size));
        // The run outlives the drawing: its glyphs are drawn where they lie.
        glyphs.setRawData(run.glyphs().data(), run.positions().data(), count);
        m_painter.setPen(run.color);
        m_painter.drawGlyphRun(run.origin, glyphs);
        for (const DecorationLine& line : textDecorations(run)) {
            QPen pen(run.color, line.thickness);
            // Flat caps end the line exactly at its two points; Qt's default square cap would
            // lengthen it by half the thickness at each end.
            pen.setCapStyle(Qt::FlatCap);
            m_painter.setPen(pen);
            m_painter.drawLine(line.from, line.to);
        }
    }

    void operator()(const LineItem& line) const {
        if (drawsNothing(line.pen))
            return;
        m_painter.setPen(qtPen(line.pen));
        m_painter.drawLine(line.from, line.to);
    }

    void operator()(const PathItem& item) const {
        // A missing pen or fill is set explicitly, or the path would be drawn with what the item
        // before it left on the painter.
        m_painter.setPen(item.pen && !drawsNothing(*item.pen) ? qtPen(*item.pen) : QPen(Qt::NoPen));
        m_painter.setBrush(item.fill ? QBrush(*item.fill) : QBrush(Qt::NoBrush));
        m_painter.drawPath(item.path);
    }

    void operator()(const ImageItem& item) const {
        if (!item.image.isNull())
            m_painter.drawImage(item.rect, item.image);
    }

private:
    QPainter& m_painter;
};

} // namespace

void paintPage(QPainter& painter, const PreparedPage& page, double scale) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                           QPainter::SmoothPixmapTransform);
    // Multiplies onto the transform the caller has set; a device of 300 dots per inch would pass
    // 300 / 72, about 4.17.
    painter.scale(scale, scale);
    const ItemPainter itemPainter(painter);
    for (const DisplayItem& item : page.items)
        std::visit(itemPainter, item.element);
    painter.restore();
}

} // namespace ordexa::engine
