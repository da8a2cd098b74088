#pragma once

#include <QGraphicsView>

class QGraphicsLineItem;

namespace ordexa::querybuilder {

class JoinLine;
class QueryDesign;
class TableBox;

// The drawing of a QueryDesign on Qt's graphics view: a box per table, a line per join. Tables
// arrive by drag and drop from the table list (tableDropped); the context menu of a join sets
// its kind or removes it, that of a box removes the table. Scene coordinates are the design's
// pixel coordinates, with (0, 0) at the top left of the diagram.
class QueryDiagram : public QGraphicsView {
    Q_OBJECT
public:
    // What the table list puts into a drag: the table's name as text of this type.
    static const QString kTableMimeType;

    explicit QueryDiagram(QueryDesign& design, QWidget* parent = nullptr);

    QueryDesign& design() const { return m_design; }
    TableBox* box(int table) const;
    int boxCount() const { return int(m_boxes.size()); }
    JoinLine* joinLine(int join) const;

    // Where the tick and the name of a field's line are, in viewport coordinates (the line
    // must be in sight); the tests press the mouse there.
    QPoint tickPosition(int table, const QString& field) const;
    QPoint fieldPosition(int table, const QString& field) const;

    // For the boxes: the rubber line of a join being dragged, and where it ends.
    void startJoinDrag(const QPointF& scenePos);
    void moveJoinDrag(const QPointF& scenePos);
    void finishJoinDrag(int table, const QString& field, const QPointF& scenePos);
    void updateJoinLines();
    void raise(TableBox* box);

    // The actions of the context menus, in menu order (a join's: the kinds, then removal).
    QList<QAction*> joinActions(int join, QObject* parent) const;
    QList<QAction*> tableActions(int table, QObject* parent) const;

Q_SIGNALS:
    // A table of the table list was dropped at `position` (scene coordinates).
    void tableDropped(const QString& name, const QPoint& position);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    bool sameTables() const;
    void updateSceneRect();

    QueryDesign& m_design;
    std::vector<TableBox*> m_boxes;
    QStringList m_boxTables; // what each box shows: name and alias
    std::vector<JoinLine*> m_lines;
    QGraphicsLineItem* m_rubber = nullptr;
    qreal m_topZ = 0;
};

} // namespace ordexa::querybuilder
