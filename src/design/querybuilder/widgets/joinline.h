#pragma once

#include <QGraphicsPathItem>

namespace ordexa::querybuilder {

class QueryDiagram;

// The line of one join between the fields of two boxes, marked in the middle with the kind of
// join: "=" inner, "*=" every row of the table on the star's side, "*=*" every row of both.
class JoinLine : public QGraphicsPathItem {
public:
    JoinLine(QueryDiagram& diagram, int join);

    int join() const { return m_join; }
    // Follows the boxes at their present place.
    void updatePath();
    // What the middle mark says, read from left to right on the screen.
    QString mark() const;
    QPointF middle() const { return m_middle; }

    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF markRect() const;

    QueryDiagram& m_diagram;
    int m_join;
    QPointF m_middle;
    bool m_leftEndOnScreenLeft = true;
};

} // namespace ordexa::querybuilder
