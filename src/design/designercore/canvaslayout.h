#pragma once

#include "design/designercore/layoutnavigation.h"

#include <QList>
#include <QRectF>

namespace ordexa::designer {

// Where a page's parts lie on the designer's canvas, in canvas pixels. A report page shows its
// bands one below the other from the top margin, each under a caption strip; a dialog page
// shows its form with a title bar. Objects lie on their band (or form) at the zoom's scale.
class CanvasLayout {
public:
    // One band (or a dialog page's form): its caption strip and the body that holds objects.
    struct Strip {
        engine::Band* band = nullptr; // nullptr for a dialog page's form
        QRectF caption;
        QRectF body;
        ObjectHolder holder;
    };

    static constexpr double kMargin = 24;  // around the paper
    static constexpr double kCaption = 18; // height of a band's caption strip
    static constexpr double kGap = 4;      // between a band and the next caption
    static constexpr double kGrip = 4;     // how near the mouse must be to a handle or an edge

    // `scale`: canvas pixels per point.
    CanvasLayout(engine::ReportPage& page, double scale);

    double scale() const { return m_scale; }
    engine::ReportPage& page() const { return m_page; }
    QRectF paper() const { return m_paper; }
    QSizeF canvasSize() const { return {m_paper.right() + kMargin, m_paper.bottom() + kMargin}; }
    const QList<Strip>& strips() const { return m_strips; }

    const Strip* stripOf(const ObjectHolder& holder) const;
    const Strip* stripHolding(const engine::ReportObject* object) const;
    // The strip whose caption or body holds the point; nullptr outside every strip.
    const Strip* stripAt(QPointF point) const;
    // The strip whose caption or body holds the point, or the one nearest above it.
    const Strip* bodyAt(QPointF point) const;
    // The strip whose body's bottom edge is within grip of the point (a band's height grip).
    const Strip* bottomEdgeAt(QPointF point) const;

    QRectF objectRect(const engine::ReportObject& object) const;
    QRectF canvasRect(const Strip& strip, const QRectF& points) const;
    // A canvas point as points from the top left of the strip's body.
    QPointF pointsIn(const Strip& strip, QPointF point) const;
    // The topmost object under the point (objects drawn later lie on top); lines are found
    // within grip of them.
    engine::ReportObject* objectAt(QPointF point) const;

private:
    engine::ReportPage& m_page;
    double m_scale;
    QRectF m_paper;
    QList<Strip> m_strips;
};

} // namespace ordexa::designer
