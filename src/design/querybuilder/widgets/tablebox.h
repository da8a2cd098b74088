#pragma once

#include <QGraphicsItem>

class QFontMetricsF;

namespace ordexa::querybuilder {

class QueryDiagram;
struct ColumnInfo;

// The box of one diagram table: its name in the title, a line per field ("*" first) with the
// tick that puts it into the result, the field's key mark ("PK", "FK") and its type as the
// catalog gives it. The title moves the box, the corner grip resizes it, the
// wheel scrolls its fields, and dragging a field onto a field of another box joins them.
class TableBox : public QGraphicsItem {
public:
    TableBox(QueryDiagram& diagram, int table);

    int table() const { return m_table; }
    // The size the design gives the box.
    void setSize(const QSizeF& size);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // The field lines: "*", then the table's fields.
    QStringList lines() const;
    // What a field's line shows besides the name: "PK", "FK", "PK FK" or nothing; the type.
    QString keyMark(int line) const;
    QString typeText(int line) const;
    // The line under a point of the box, or -1.
    int lineAt(const QPointF& local) const;
    // The line's text and its tick, in box coordinates (outside the box when scrolled away).
    QRectF lineRect(int line) const;
    QRectF tickRect(int line) const;
    // Where a join line meets the box for `field`: on the left or right edge, at the field's
    // line, or at the title when the line is scrolled out of sight. Scene coordinates.
    QPointF joinAnchor(const QString& field, bool rightEdge) const;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    enum class Drag { None, Move, Resize, Join };

    QRectF gripRect() const;
    const ColumnInfo* column(int line) const;
    // The width the key marks take in front of the names: that of the widest mark of the table.
    qreal markWidth(const QFontMetricsF& metrics) const;
    void paintLine(QPainter* painter, const QPalette& palette, int line) const;
    int visibleLineCount() const;
    void commitGeometry();

    QueryDiagram& m_diagram;
    int m_table;
    QSizeF m_size;
    int m_scroll = 0; // lines scrolled out at the top
    Drag m_drag = Drag::None;
    QPointF m_pressOffset;
    QString m_joinField;
};

} // namespace ordexa::querybuilder
