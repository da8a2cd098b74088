/*
 * Draws the connector between two joined fields in the query diagram and the small mark that tells
 * the kind of join. updatePath reads both boxes' places and sets the path, its middle and which
 * end is on the left; mark, markRect, shape and boundingRect build on these, so it must run again
 * after a box moves. The join is kept as an index and looked up in the design's model at each use.
 */
#include "design/querybuilder/widgets/joinline.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/widgets/querydiagram.h"
#include "design/querybuilder/widgets/tablebox.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPalette>
#include <QStyleOptionGraphicsItem>

namespace ordexa::querybuilder {

namespace {

// Length of the horizontal piece at each end, before the line turns towards the other box.
constexpr qreal kStub = 12;

} // namespace

JoinLine::JoinLine(QueryDiagram& diagram, int join) : m_diagram(diagram), m_join(join) {
    setZValue(-1); // under the boxes
    // Without hover events, paint would never see State_MouseOver.
    setAcceptHoverEvents(true);
}

void JoinLine::updatePath() {
    const QueryJoin& join = m_diagram.design().model().joins.at(size_t(m_join));
    const TableBox* left = m_diagram.box(join.left.table);
    const TableBox* right = m_diagram.box(join.right.table);
    // With one box absent the line keeps its previous path.
    if (!left || !right)
        return;
    // Each end leaves its box on the side facing the other box.
    const QRectF a = left->sceneBoundingRect();
    const QRectF b = right->sceneBoundingRect();
    const bool leftFacesRight = a.center().x() <= b.center().x();
    const QPointF from = left->joinAnchor(join.left.field, leftFacesRight);
    const QPointF to = right->joinAnchor(join.right.field, !leftFacesRight);
    // With box centres at x 100 and 300 the left end runs 12 to the right and the right end 12 to
    // the left. With the boxes swapped both signs turn, so each stub still points away from its
    // own box.
    const QPointF fromStub = from + QPointF(leftFacesRight ? kStub : -kStub, 0);
    const QPointF toStub = to + QPointF(leftFacesRight ? -kStub : kStub, 0);
    QPainterPath path(from);
    path.lineTo(fromStub);
    path.lineTo(toStub);
    path.lineTo(to);
    // The bounds depend on m_middle as well as on the path, so the scene must be told before
    // either changes.
    prepareGeometryChange();
    setPath(path);
    m_middle = (fromStub + toStub) / 2;
    m_leftEndOnScreenLeft = leftFacesRight;
    const auto& model = m_diagram.design().model();
    // A reference of parts a and b with the field id reads "a.b.id".
    const auto name = [&](const JoinEnd& end) {
        return model.tables[size_t(end.table)].reference().join(u'.') + u'.' + end.field;
    };
    setToolTip(name(join.left) + QStringLiteral(" = ") + name(join.right));
}

QString JoinLine::mark() const {
    const JoinKind kind = m_diagram.design().model().joins.at(size_t(m_join)).kind;
    // Must be settled first: the comparisons below would give an inner join two stars when its
    // left end is on the right of the screen.
    if (kind == JoinKind::Inner)
        return QStringLiteral("=");
    // The star stands on the side of the table whose every row comes out.
    const bool starLeft =
        kind == JoinKind::FullOuter || (kind == JoinKind::LeftOuter) == m_leftEndOnScreenLeft;
    // LeftOuter with its left end on the left gives "*="; drag that box to the other side and both
    // comparisons turn, giving "=*".
    const bool starRight =
        kind == JoinKind::FullOuter || (kind == JoinKind::RightOuter) == m_leftEndOnScreenLeft;
    return QString(starLeft ? QStringLiteral("*") : QString()) + u'=' +
           (starRight ? QStringLiteral("*") : QString());
}

QRectF JoinLine::markRect() const {
    const QFontMetricsF metrics(QGuiApplication::font());
    // Measured with the widest mark whatever the join is, so the bounds don't change with its
    // kind.
    const qreal width = metrics.horizontalAdvance(QStringLiteral("*=*")) + 8;
    const qreal height = metrics.height() + 2;
    return {m_middle.x() - width / 2, m_middle.y() - height / 2, width, height};
}

// What the mouse can hit: a band 8 wide along the line, easier to reach than the thin pen, plus
// the mark's box.
QPainterPath JoinLine::shape() const {
    QPainterPathStroker stroker;
    stroker.setWidth(8);
    QPainterPath shape = stroker.createStroke(path());
    shape.addRect(markRect());
    return shape;
}

QRectF JoinLine::boundingRect() const {
    // The margin of 4 leaves room for the pen that paint chooses, up to 2 wide, which the base
    // class doesn't know of.
    return QGraphicsPathItem::boundingRect().united(markRect()).adjusted(-4, -4, 4, 4);
}

void JoinLine::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    (void)widget;
    const QPalette& palette = option->palette;
    const bool hovered = option->state.testFlag(QStyle::State_MouseOver);
    const QColor color = hovered ? palette.highlight().color() : palette.text().color();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(color, hovered ? 2 : 1.3));
    // The path is open; a brush would fill the area between its bends.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
    const QRectF mark = markRect();
    // Filled with the base colour, so the line doesn't run through the text.
    painter->setBrush(palette.base());
    painter->drawRoundedRect(mark, 4, 4);
    painter->setFont(QGuiApplication::font());
    painter->drawText(mark, Qt::AlignCenter, this->mark());
}

} // namespace ordexa::querybuilder
