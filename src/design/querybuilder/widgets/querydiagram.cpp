/*
 * Draws a query design as graphics items and turns mouse, menu and drop input into changes of that
 * design. Each changed signal runs sync, which keeps or rebuilds the boxes and always rebuilds the
 * join lines, so items never hold the truth themselves. Boxes and lines are addressed by their
 * index in the design, and the vectors here keep that same order. A join drag runs through start,
 * move and finish, sharing one rubber line. Dropped tables are only reported by signal.
 */
#include "design/querybuilder/widgets/querydiagram.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/widgets/joinline.h"
#include "design/querybuilder/widgets/tablebox.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QGraphicsLineItem>
#include <QMenu>
#include <QMimeData>

namespace ordexa::querybuilder {

const QString QueryDiagram::kTableMimeType = QStringLiteral("application/x-ordexa-table-name");

namespace {

constexpr int kSceneMargin = 40;

// The line break keeps name and alias apart, so that "ab" with alias "c" differs from "a" with
// alias "bc".
QString boxIdentity(const QueryTable& table) {
    return table.fullName() + u'\n' + table.alias;
}

} // namespace

QueryDiagram::QueryDiagram(QueryDesign& design, QWidget* parent) : QGraphicsView(parent), m_design(design) {
    setScene(new QGraphicsScene(this));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAcceptDrops(true);
    setRenderHint(QPainter::Antialiasing);
    setBackgroundBrush(palette().window().color().darker(104));
    connect(&m_design, &QueryDesign::changed, this, &QueryDiagram::sync);
    // The signal reports only later changes, so what the design already holds is drawn here.
    sync();
}

// An index outside the current boxes gives null, not an error.
TableBox* QueryDiagram::box(int table) const {
    return table >= 0 && table < int(m_boxes.size()) ? m_boxes[size_t(table)] : nullptr;
}

JoinLine* QueryDiagram::joinLine(int join) const {
    return join >= 0 && join < int(m_lines.size()) ? m_lines[size_t(join)] : nullptr;
}

// Compares position by position, so a reordered table list or a changed alias also counts as
// different. The size check comes first because the loop indexes m_boxTables by the design's
// count.
bool QueryDiagram::sameTables() const {
    if (int(m_boxes.size()) != m_design.tableCount())
        return false;
    for (int i = 0; i < m_design.tableCount(); ++i)
        if (m_boxTables[i] != boxIdentity(m_design.table(i)))
            return false;
    return true;
}

void QueryDiagram::sync() {
    // Boxes are kept while the tables stay: a box may be handling the mouse that changed them.
    if (!sameTables()) {
        // Deleting a graphics item also takes it out of its scene. Both vectors are then refilled
        // together, since entry i of each describes table i.
        for (TableBox* box : m_boxes)
            delete box;
        m_boxes.clear();
        m_boxTables.clear();
        for (int i = 0; i < m_design.tableCount(); ++i) {
            auto* box = new TableBox(*this, i);
            scene()->addItem(box);
            m_boxes.push_back(box);
            m_boxTables << boxIdentity(m_design.table(i));
        }
    }
    for (int i = 0; i < m_design.tableCount(); ++i) {
        // Kept boxes are placed anew as well, because a change may have moved or resized a table
        // without altering its identity.
        const QRect geometry = m_design.tableGeometry(i);
        m_boxes[size_t(i)]->setPos(geometry.topLeft());
        m_boxes[size_t(i)]->setSize(geometry.size());
        m_boxes[size_t(i)]->update();
    }
    // A line knows its join by index, and removing a join shifts the later ones, so all lines are
    // made afresh.
    for (JoinLine* line : m_lines)
        delete line;
    m_lines.clear();
    for (size_t i = 0; i < m_design.model().joins.size(); ++i) {
        auto* line = new JoinLine(*this, int(i));
        scene()->addItem(line);
        line->updatePath();
        m_lines.push_back(line);
    }
    // Comes last because it measures the items now in the scene.
    updateSceneRect();
}

void QueryDiagram::updateJoinLines() {
    for (JoinLine* line : m_lines)
        line->updatePath();
    updateSceneRect();
}

// Fits the scene to its items plus a margin, but at least to the viewport less 2 pixels. With
// items reaching x = 500 in a viewport 800 wide, the used width is 540 and the scene gets 798;
// with items reaching 900 it gets 940 and can be scrolled.
void QueryDiagram::updateSceneRect() {
    QRectF used = scene()->itemsBoundingRect().adjusted(0, 0, kSceneMargin, kSceneMargin);
    // Moves only the corner and leaves the right and bottom edges, so the origin stays at (0, 0)
    // wherever the first box lies.
    used.setTopLeft(QPointF(0, 0));
    const QSizeF view = viewport()->size();
    scene()->setSceneRect(0, 0, std::max(used.width(), view.width() - 2),
                          std::max(used.height(), view.height() - 2));
}

void QueryDiagram::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    updateSceneRect();
}

// The counter only grows, so the box raised last lies above all boxes raised before it.
void QueryDiagram::raise(TableBox* box) {
    box->setZValue(++m_topZ);
}

// The table must have a box and the field must be among its lines: neither a null box nor an index
// of -1 is caught here.
QPoint QueryDiagram::tickPosition(int table, const QString& field) const {
    const TableBox* item = box(table);
    const int line = int(item->lines().indexOf(field));
    return mapFromScene(item->mapToScene(item->tickRect(line).center()));
}

QPoint QueryDiagram::fieldPosition(int table, const QString& field) const {
    const TableBox* item = box(table);
    const int line = int(item->lines().indexOf(field));
    const QRectF text = item->lineRect(line);
    return mapFromScene(item->mapToScene(QPointF(text.center().x(), text.center().y())));
}

void QueryDiagram::startJoinDrag(const QPointF& scenePos) {
    // Drops a rubber line left from an earlier drag; deleting null does nothing.
    delete m_rubber;
    m_rubber =
        scene()->addLine(QLineF(scenePos, scenePos), QPen(palette().highlight().color(), 1.5, Qt::DashLine));
    m_rubber->setZValue(m_topZ + 1);
}

void QueryDiagram::moveJoinDrag(const QPointF& scenePos) {
    if (m_rubber)
        m_rubber->setLine(QLineF(m_rubber->line().p1(), scenePos));
}

// Ends the drag and adds a join if it ended on a usable line of another box. The rubber line goes
// in every case, also when nothing is hit.
void QueryDiagram::finishJoinDrag(int table, const QString& field, const QPointF& scenePos) {
    delete m_rubber;
    m_rubber = nullptr;
    // Items come topmost first, so the first box found is the one the user sees under the mouse.
    for (QGraphicsItem* item : scene()->items(scenePos)) {
        auto* target = dynamic_cast<TableBox*>(item);
        if (!target)
            continue;
        const int line = target->lineAt(target->mapFromScene(scenePos));
        if (target->table() != table && line > 0)
            m_design.addJoin({table, field}, {target->table(), target->lines().at(line)});
        // The topmost box decides even when it gave no join, so boxes hidden beneath it are not
        // tried. Stopping here also avoids reading the item list after a change that may have
        // replaced lines.
        return;
    }
}

// The join must exist. The actions carry its index, so they hold good only until the design's
// joins change. All are owned by `parent`, the kinds by way of their group.
QList<QAction*> QueryDiagram::joinActions(int join, QObject* parent) const {
    const QueryJoin& current = m_design.model().joins.at(size_t(join));
    const auto reference = [this](const JoinEnd& end) {
        return m_design.table(end.table).reference().join(u'.');
    };
    const std::pair<JoinKind, QString> kinds[] = {
        {JoinKind::Inner, QStringLiteral("Inner join")},
        {JoinKind::LeftOuter,
         QStringLiteral("Left outer join: every row of %1").arg(reference(current.left))},
        {JoinKind::RightOuter,
         QStringLiteral("Right outer join: every row of %1").arg(reference(current.right))},
        {JoinKind::FullOuter, QStringLiteral("Full outer join: every row of both")},
    };
    QList<QAction*> actions;
    // An action group is exclusive by default, so just one kind shows as checked.
    auto* group = new QActionGroup(parent);
    for (const auto& [kind, text] : kinds) {
        auto* action = new QAction(text, group);
        action->setCheckable(true);
        action->setChecked(kind == current.kind);
        connect(action, &QAction::triggered, this,
                [this, join, kind = kind] { m_design.setJoinKind(join, kind); });
        actions << action;
    }
    auto* separator = new QAction(parent);
    separator->setSeparator(true);
    auto* remove = new QAction(QStringLiteral("Remove join"), parent);
    connect(remove, &QAction::triggered, this, [this, join] { m_design.removeJoin(join); });
    return actions << separator << remove;
}

QList<QAction*> QueryDiagram::tableActions(int table, QObject* parent) const {
    auto* remove =
        new QAction(QStringLiteral("Remove %1").arg(m_design.table(table).reference().join(u'.')), parent);
    connect(remove, &QAction::triggered, this, [this, table] { m_design.removeTable(table); });
    return {remove};
}

void QueryDiagram::contextMenuEvent(QContextMenuEvent* event) {
    // Being local, the menu frees the actions it was given as parent when the handler returns.
    QMenu menu;
    // The topmost line or box picks the menu: a join passing beneath a box gives the box's menu.
    for (QGraphicsItem* item : items(event->pos())) {
        if (auto* line = dynamic_cast<JoinLine*>(item)) {
            menu.addActions(joinActions(line->join(), &menu));
            break;
        }
        if (auto* box = dynamic_cast<TableBox*>(item)) {
            menu.addActions(tableActions(box->table(), &menu));
            break;
        }
    }
    if (menu.isEmpty())
        return;
    // The view shows the menu, not an item: the chosen action may replace every item.
    menu.exec(event->globalPos());
}

void QueryDiagram::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kTableMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again on each move, so accepting the drag on entry alone would not be enough.
void QueryDiagram::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kTableMimeType))
        event->acceptProposedAction();
    else
        event->ignore();
}

void QueryDiagram::dropEvent(QDropEvent* event) {
    if (!event->mimeData()->hasFormat(kTableMimeType)) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QString name = QString::fromUtf8(event->mimeData()->data(kTableMimeType));
    // Converts from viewport to scene coordinates: with the view scrolled 100 pixels right, a drop
    // at x = 50 is reported as 150. The design is left alone here; whoever receives the signal
    // adds the table.
    Q_EMIT tableDropped(name, mapToScene(event->position().toPoint()).toPoint());
}

} // namespace ordexa::querybuilder
