/*
 * Computes once, at construction, where a page's bands or dialog form lie on the canvas, then
 * answers hit tests and converts between points and pixels. The strips are stored from top to
 * bottom and the lookups depend on that order. Strip positions do not follow later changes to band
 * heights or margins, so those need a new layout, whereas object rectangles are read at each call.
 */
#include "design/designercore/canvaslayout.h"

#include "design/designercore/bandplacement.h"

namespace ordexa::designer {

using namespace engine;

CanvasLayout::CanvasLayout(ReportPage& page, double scale) : m_page(page), m_scale(scale) {
    if (page.kind() == ReportPage::Kind::Dialog) {
        const QSizeF form(page.property(QStringLiteral("Width")).toDouble() * scale,
                          page.property(QStringLiteral("Height")).toDouble() * scale);
        // A 300 by 200 form at scale 1 gets its caption at (24, 24) with height 22, its body at
        // (24, 46) and a paper of 300 by 222.
        const QRectF caption(kMargin, kMargin, form.width(), kCaption + 4);
        const QRectF body(caption.bottomLeft(), form);
        m_paper = caption.united(body);
        m_strips << Strip{nullptr, caption, body, {&page, nullptr}};
        return;
    }
    const QSizeF paper = page.paperSize() * scale;
    const QMarginsF margins = page.margins();
    const double left = kMargin + margins.left() * scale;
    // Margins wider than the paper would make the width negative, so 20 pixels are kept.
    const double width = std::max(20.0, paper.width() - (margins.left() + margins.right()) * scale);
    double y = kMargin + margins.top() * scale;
    // At scale 1 with a top margin of 30, the first caption starts at 54 and its body at 72; a
    // height of 50 ends it at 122, and the next caption starts at 126.
    for (Band* band : bandsInDesignOrder(page)) {
        const QRectF caption(left, y, width, kCaption);
        const QRectF body(left, caption.bottom(), width, band->height() * scale);
        m_strips << Strip{band, caption, body, {&page, band}};
        y = body.bottom() + kGap;
    }
    // Captions and gaps take room that the printed page does not have, so the paper grows when the
    // strips need more than its real height.
    const double height = std::max(paper.height(), y - kMargin + margins.bottom() * scale);
    m_paper = QRectF(kMargin, kMargin, paper.width(), height);
}

const CanvasLayout::Strip* CanvasLayout::stripOf(const ObjectHolder& holder) const {
    for (const Strip& strip : m_strips)
        if (strip.holder == holder)
            return &strip;
    return nullptr;
}

const CanvasLayout::Strip* CanvasLayout::stripHolding(const ReportObject* object) const {
    for (const Strip& strip : m_strips)
        if (strip.holder.indexOf(object) >= 0)
            return &strip;
    return nullptr;
}

const CanvasLayout::Strip* CanvasLayout::stripAt(QPointF point) const {
    for (const Strip& strip : m_strips)
        if (strip.caption.contains(point) || strip.body.contains(point))
            return &strip;
    return nullptr;
}

// Only the vertical position counts. A point above the first strip gets the first one, and null is
// returned only when there are no strips.
const CanvasLayout::Strip* CanvasLayout::bodyAt(QPointF point) const {
    const Strip* found = nullptr;
    for (const Strip& strip : m_strips)
        if (strip.caption.top() <= point.y() || !found)
            found = &strip;
    return found;
}

const CanvasLayout::Strip* CanvasLayout::bottomEdgeAt(QPointF point) const {
    for (const Strip& strip : m_strips)
        if (strip.band && std::abs(point.y() - strip.body.bottom()) <= kGrip &&
            point.x() >= strip.body.left() && point.x() <= strip.body.right())
            return &strip;
    return nullptr;
}

QRectF CanvasLayout::canvasRect(const Strip& strip, const QRectF& points) const {
    return {strip.body.topLeft() + points.topLeft() * m_scale, points.size() * m_scale};
}

QRectF CanvasLayout::objectRect(const ReportObject& object) const {
    const Strip* strip = stripHolding(&object);
    return strip ? canvasRect(*strip, object.rect()) : QRectF();
}

// The reverse of canvasRect() for a position. It is not limited to the body, so points left of or
// above it come out negative.
QPointF CanvasLayout::pointsIn(const Strip& strip, QPointF point) const {
    return (point - strip.body.topLeft()) / m_scale;
}

ReportObject* CanvasLayout::objectAt(QPointF point) const {
    for (auto strip = m_strips.crbegin(); strip != m_strips.crend(); ++strip) {
        const auto& objects = strip->holder.objects();
        for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
            // Normalized because a line drawn upwards or to the left can have a negative size.
            const QRectF area =
                canvasRect(*strip, (*it)->rect()).normalized().adjusted(-kGrip, -kGrip, kGrip, kGrip);
            // Undoes the growth to get the exact rectangle. Below 8 pixels in either direction the
            // grown one is tested instead: a horizontal line at y 100 is caught from 96 to 104,
            // while its own rectangle, having no height, contains no point.
            const QRectF inner = area.adjusted(kGrip, kGrip, -kGrip, -kGrip);
            // A line or a very thin object is caught within grip; others by their area.
            if ((inner.width() < 2 * kGrip || inner.height() < 2 * kGrip) ? area.contains(point)
                                                                          : inner.contains(point))
                return it->get();
        }
    }
    return nullptr;
}

} // namespace ordexa::designer
