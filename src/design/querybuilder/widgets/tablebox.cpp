/*
 * Draws a table's box on the diagram and turns mouse input on it into changes of the design.
 * Fields, columns and output ticks are read from the design at each use; the box keeps its own
 * size, scroll offset and the drag in progress. A press picks the kind of drag, moves follow it,
 * and the release ends it: a new geometry goes to the design once, rounded to whole pixels, and a
 * join goes to the diagram.
 */
#include "design/querybuilder/widgets/tablebox.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/widgets/querydiagram.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QPainter>
#include <QPalette>
#include <QStyleOptionGraphicsItem>
#include <algorithm>
#include <utility>

namespace ordexa::querybuilder {

namespace {

constexpr qreal kGrip = 10;
constexpr qreal kTick = 11;
constexpr qreal kPadding = 6;
// High enough for one line: visibleLineCount takes off the title and 4, and the remaining
// kLineHeight + 2 holds a whole line. Dragging the grip applies this minimum; setSize takes what
// it is given.
constexpr QSizeF kMinimumSize(90, QueryDesign::kTitleHeight + QueryDesign::kLineHeight + 6);

QFont markFont(QFont font) {
    font.setPointSizeF(font.pointSizeF() * 0.75);
    font.setBold(true);
    return font;
}

} // namespace

TableBox::TableBox(QueryDiagram& diagram, int table) : m_diagram(diagram), m_table(table) {
    setAcceptHoverEvents(true);
    setFlag(ItemIsSelectable);
}

void TableBox::setSize(const QSizeF& size) {
    if (size == m_size)
        return;
    // Must come before m_size changes, because the scene needs the old boundingRect to clear the
    // area the box leaves.
    prepareGeometryChange();
    m_size = size;
    // A taller box shows more lines, so the offset may have to shrink: with 10 lines and an offset
    // of 6, growing from 4 to 7 visible lines brings it down to 3.
    m_scroll = std::clamp(m_scroll, 0, std::max(0, int(lines().size()) - visibleLineCount()));
}

// Larger than the box: the shadow is drawn 2 to the right and down, and the frame's pen reaches
// half a unit past the edge.
QRectF TableBox::boundingRect() const {
    return QRectF(QPointF(0, 0), m_size).adjusted(-1, -1, 3, 3);
}

QStringList TableBox::lines() const {
    return QStringList{QStringLiteral("*")} + m_diagram.design().tableFields(m_table);
}

const ColumnInfo* TableBox::column(int line) const {
    const std::vector<ColumnInfo>& columns = m_diagram.design().tableColumns(m_table);
    return line >= 1 && line <= int(columns.size()) ? &columns[size_t(line - 1)] : nullptr;
}

QString TableBox::keyMark(int line) const {
    const ColumnInfo* info = column(line);
    if (!info)
        return {};
    QStringList marks;
    if (info->primaryKey)
        marks << QStringLiteral("PK");
    if (info->foreignKey)
        marks << QStringLiteral("FK");
    return marks.join(u' ');
}

QString TableBox::typeText(int line) const {
    const ColumnInfo* info = column(line);
    return info ? info->type : QString();
}

// Measured over the scrolled-out lines too, so that the names share one left edge that does not
// shift while scrolling. Without marks it is 0, otherwise 3 is added as a gap. `metrics` must be
// those of the mark font.
qreal TableBox::markWidth(const QFontMetricsF& metrics) const {
    qreal width = 0;
    for (int line = 1; line < int(lines().size()); ++line)
        width = std::max(width, metrics.horizontalAdvance(keyMark(line)));
    return width > 0 ? width + 3 : 0;
}

// Counts whole lines: 2 units stay free above them and 2 below, and room for 3.5 lines gives 3.
int TableBox::visibleLineCount() const {
    return std::max(0, int((m_size.height() - QueryDesign::kTitleHeight - 4) / QueryDesign::kLineHeight));
}

QRectF TableBox::lineRect(int line) const {
    return {1, QueryDesign::kTitleHeight + 2 + qreal(line - m_scroll) * QueryDesign::kLineHeight,
            m_size.width() - 2, qreal(QueryDesign::kLineHeight)};
}

QRectF TableBox::tickRect(int line) const {
    const QRectF row = lineRect(line);
    return {row.left() + kPadding, row.center().y() - kTick / 2, kTick, kTick};
}

QRectF TableBox::gripRect() const {
    return {m_size.width() - kGrip, m_size.height() - kGrip, kGrip, kGrip};
}

int TableBox::lineAt(const QPointF& local) const {
    if (local.y() < QueryDesign::kTitleHeight + 2 || local.x() < 0 || local.x() > m_size.width())
        return -1;
    const int line = m_scroll + int((local.y() - QueryDesign::kTitleHeight - 2) / QueryDesign::kLineHeight);
    return line < int(lines().size()) && line - m_scroll < visibleLineCount() ? line : -1;
}

// An unknown field has index -1, which is below any offset, so it ends at the title like a
// scrolled-out line.
QPointF TableBox::joinAnchor(const QString& field, bool rightEdge) const {
    const int line = int(lines().indexOf(field));
    qreal y = QueryDesign::kTitleHeight / 2.0;
    if (line >= m_scroll && line - m_scroll < visibleLineCount())
        y = lineRect(line).center().y();
    return mapToScene(QPointF(rightEdge ? m_size.width() : 0, y));
}

void TableBox::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    (void)widget;
    const QPalette& palette = option->palette;
    const QRectF frame(QPointF(0, 0), m_size);
    const QueryTable& table = m_diagram.design().table(m_table);

    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0, 0, 0, 40));
    painter->drawRoundedRect(frame.translated(2, 2), 3, 3);
    painter->setBrush(palette.base());
    painter->setPen(QPen(isSelected() ? palette.highlight().color() : palette.mid().color(), 1));
    painter->drawRoundedRect(frame, 3, 3);

    const QRectF title(0, 0, m_size.width(), QueryDesign::kTitleHeight);
    painter->setBrush(isSelected() ? palette.highlight() : palette.button());
    painter->drawRoundedRect(title, 3, 3);
    painter->setPen(isSelected() ? palette.highlightedText().color() : palette.buttonText().color());
    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    const QString caption = table.alias.isEmpty() ? table.fullName() : table.fullName() + u' ' + table.alias;
    painter->drawText(
        title.adjusted(kPadding, 0, -kPadding, 0), Qt::AlignVCenter | Qt::AlignLeft,
        painter->fontMetrics().elidedText(caption, Qt::ElideRight, int(title.width() - 2 * kPadding)));
    bold.setBold(false);
    painter->setFont(bold);

    painter->save();
    // Keeps the lines inside the frame; the save and restore around it free the hint and the grip
    // from the clip.
    painter->setClipRect(frame.adjusted(1, QueryDesign::kTitleHeight + 1, -1, -1));
    const QStringList fields = lines();
    for (int line = m_scroll; line < int(fields.size()) && line - m_scroll < visibleLineCount(); ++line)
        paintLine(painter, palette, line);
    painter->restore();

    if (int(fields.size()) - m_scroll > visibleLineCount()) { // more below: a hint at the bottom
        painter->setPen(palette.mid().color());
        painter->drawText(QRectF(0, m_size.height() - 12, m_size.width(), 12), Qt::AlignCenter,
                          QStringLiteral("…"));
    }
    painter->setPen(QPen(palette.mid().color(), 1));
    for (int i = 1; i <= 3; ++i)
        painter->drawLine(QPointF(m_size.width() - 3 * i, m_size.height() - 2),
                          QPointF(m_size.width() - 2, m_size.height() - 3 * i));
}

void TableBox::paintLine(QPainter* painter, const QPalette& palette, int line) const {
    const QString field = lines().at(line);
    const QRectF tick = tickRect(line);
    painter->setPen(palette.mid().color());
    painter->setBrush(palette.base());
    painter->drawRect(tick);
    if (m_diagram.design().isFieldOutput(m_table, field)) {
        painter->setPen(QPen(palette.text().color(), 1.6));
        painter->drawPolyline(QPolygonF{{tick.left() + 2.5, tick.center().y()},
                                        {tick.left() + 4.5, tick.bottom() - 2.5},
                                        {tick.right() - 2, tick.top() + 2.5}});
    }
    // The tick spans x 7 to 18 (1 + kPadding, then kTick), so the text starts at 1 + 18 + 6 = 25.
    QRectF text = lineRect(line).adjusted(tick.right() + kPadding, 0, -kPadding, 0);

    const QFont font = painter->font();
    painter->setFont(markFont(font));
    const QFontMetricsF markMetrics(painter->font());
    const qreal marks = markWidth(markMetrics);
    qreal markLeft = text.left();
    // A primary key in the colour of a key, a foreign one in that of a link.
    for (const QString& mark : keyMark(line).split(u' ', Qt::SkipEmptyParts)) {
        painter->setPen(mark == u"PK" ? QColor(176, 122, 0) : QColor(40, 100, 180));
        painter->drawText(QRectF(markLeft, text.top(), marks, text.height()),
                          Qt::AlignVCenter | Qt::AlignLeft, mark);
        markLeft += markMetrics.horizontalAdvance(mark + u' ');
    }
    painter->setFont(font);
    text.setLeft(text.left() + marks);

    // The name first; the type takes what the name leaves, at least a third of the line.
    const QFontMetricsF metrics(font);
    const QString type = typeText(line);
    // With a text width of 150, a name of 120 and a type of 60, the name leaves 150 - 120 - 6 = 24
    // but a third is 50, so the type gets 50 and the name 150 - 56 = 94; both are elided.
    qreal typeRoom = 0;
    if (!type.isEmpty())
        typeRoom =
            std::min(metrics.horizontalAdvance(type),
                     std::max(text.width() - metrics.horizontalAdvance(field) - kPadding, text.width() / 3));
    const qreal nameRoom = text.width() - (typeRoom > 0 ? typeRoom + kPadding : 0);
    painter->setPen(palette.text().color());
    painter->drawText(QRectF(text.left(), text.top(), nameRoom, text.height()),
                      Qt::AlignVCenter | Qt::AlignLeft, metrics.elidedText(field, Qt::ElideRight, nameRoom));
    if (typeRoom > 0) {
        painter->setPen(palette.placeholderText().color());
        painter->drawText(QRectF(text.right() - typeRoom, text.top(), typeRoom, text.height()),
                          Qt::AlignVCenter | Qt::AlignRight,
                          metrics.elidedText(type, Qt::ElideRight, typeRoom));
    }
}

void TableBox::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_diagram.raise(this);
    scene()->clearSelection();
    setSelected(true);
    const QPointF local = event->pos();
    m_drag = Drag::None;
    // Tested before the lines because the grip can overlap the last ones. The distance from
    // pointer to corner is kept so that the corner does not jump: pressed at x 195 in a box 200
    // wide, the offset is 5, and moving to 225 makes it 230 wide.
    if (gripRect().contains(local)) {
        m_drag = Drag::Resize;
        m_pressOffset = QPointF(m_size.width(), m_size.height()) - local;
        return;
    }
    const int line = lineAt(local);
    if (line < 0) {
        m_drag = Drag::Move;
        m_pressOffset = local;
        return;
    }
    const QString field = lines().at(line);
    // The target reaches 3 further on each side than the drawn tick. m_drag stays None, so moving
    // on after this press does nothing.
    if (tickRect(line).adjusted(-3, -3, 3, 3).contains(local)) {
        m_diagram.design().setFieldOutput(m_table, field, !m_diagram.design().isFieldOutput(m_table, field));
        return;
    }
    if (line > 0) { // "*" joins nothing
        m_drag = Drag::Join;
        m_joinField = field;
        m_diagram.startJoinDrag(event->scenePos());
    }
}

void TableBox::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
    switch (m_drag) {
    case Drag::Move: {
        // Taken from scene coordinates because local ones shift with the box; the resize below can
        // use local ones, as the origin stays put. The limit of 0 keeps the box from leaving the
        // diagram at the top or left.
        const QPointF place = event->scenePos() - m_pressOffset;
        setPos(std::max<qreal>(0, place.x()), std::max<qreal>(0, place.y()));
        m_diagram.updateJoinLines();
        break;
    }
    case Drag::Resize: {
        const QPointF corner = event->pos() + m_pressOffset;
        setSize(
            QSizeF(std::max(kMinimumSize.width(), corner.x()), std::max(kMinimumSize.height(), corner.y())));
        m_diagram.updateJoinLines();
        break;
    }
    case Drag::Join:
        m_diagram.moveJoinDrag(event->scenePos());
        break;
    case Drag::None:
        break;
    }
}

void TableBox::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    // Cleared before the calls below, so the box is out of the drag when the design or the diagram
    // reacts.
    const Drag drag = std::exchange(m_drag, Drag::None);
    if (drag == Drag::Move || drag == Drag::Resize)
        commitGeometry();
    else if (drag == Drag::Join)
        m_diagram.finishJoinDrag(m_table, m_joinField, event->scenePos());
}

void TableBox::commitGeometry() {
    m_diagram.design().setTableGeometry(m_table, QRectF(pos(), m_size).toRect());
}

void TableBox::wheelEvent(QGraphicsSceneWheelEvent* event) {
    const int maximum = std::max(0, int(lines().size()) - visibleLineCount());
    // A wheel step of 120 scrolls 3 lines. When the offset does not change, the event is ignored
    // and so left to the view.
    const int scroll = std::clamp(m_scroll - event->delta() / 40, 0, maximum);
    if (scroll == m_scroll) {
        event->ignore();
        return;
    }
    m_scroll = scroll;
    update();
    m_diagram.updateJoinLines();
}

// The cursor tells what a press would start: resize, join or move. Ticks and the "*" line start no
// drag and get the plain cursor.
void TableBox::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    const QPointF local = event->pos();
    if (gripRect().contains(local))
        setCursor(Qt::SizeFDiagCursor);
    else if (lineAt(local) > 0 && !tickRect(lineAt(local)).contains(local))
        setCursor(Qt::DragLinkCursor);
    else if (lineAt(local) < 0)
        setCursor(Qt::SizeAllCursor);
    else
        unsetCursor();
}

} // namespace ordexa::querybuilder
