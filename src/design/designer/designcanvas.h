#pragma once

#include "design/designercore/canvaslayout.h"
#include "design/designercore/designgeometry.h"
#include "design/designercore/designsettings.h"
#include "design/designercore/layoutdocument.h"
#include "engine/output/displaylist.h"

#include <QHash>
#include <QWidget>

namespace ordexa::designer {

// One page of the layout being designed: the paper with its bands (or a dialog page's form)
// and their objects, drawn as they print. The mouse selects, draws new objects, moves and
// resizes; the keys move, resize, delete and step through the objects; data dragged from the
// dictionary becomes memos and data bands. Every change goes to the document as one undo step
// when the gesture ends.
class DesignCanvas : public QWidget {
    Q_OBJECT

public:
    DesignCanvas(LayoutDocument& document, const DesignSettings& settings, QWidget* parent = nullptr);
    static inline const QColor kBackground{0xd5, 0xd9, 0xde};

    engine::ReportPage* page() const { return m_page; }
    void setPage(engine::ReportPage* page);
    // 1 shows the paper at its size.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Canvas pixels per point.
    double scale() const;
    CanvasLayout canvasLayout() const;

    // The class of object the next click or drag places; empty: selecting.
    QString tool() const { return m_tool; }
    void setTool(const QString& className);

    const QList<engine::ReportComponent*>& selection() const { return m_selection; }
    QList<engine::ReportObject*> selectedObjects() const;
    void setSelection(const QList<engine::ReportComponent*>& selection);
    void selectAll();

    // Keyboard steps, also offered by the window's menus.
    void stepSelection(QPointF direction, bool resize, bool fine);
    void cycleSelection(bool backwards);

Q_SIGNALS:
    void selectionChanged();
    void toolFinished();
    // A double click on an object (the window edits its text or picture).
    void objectActivated(engine::ReportObject* object);
    // Where the mouse is, in points from the top left of the band or form under it.
    void mousePositionChanged(const QString& where);
    // An edit the document refused.
    void failed(const QString& message);
    // A right click, after selecting what lies under it.
    void contextMenuRequested(QPoint globalPosition);
    // Ctrl and the wheel: in (positive) or out by steps.
    void zoomStepped(int steps);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    enum class Gesture { None, Pending, Move, Resize, BandHeight, Rubber, Insert };

    void documentChanged();
    void updateSize();
    void dropStaleSelection();
    void select(const QList<engine::ReportComponent*>& selection);
    Handle handleAt(const CanvasLayout& layout, QPointF point) const;
    void run(const std::function<void()>& edit);
    void finishGesture(QPointF point, Qt::KeyboardModifiers modifiers);
    QList<Placement> gesturePlacements(const CanvasLayout& layout, QPointF point) const;

    void paintStrip(QPainter& painter, const CanvasLayout& layout, const CanvasLayout::Strip& strip) const;
    void paintGrid(QPainter& painter, const CanvasLayout::Strip& strip) const;
    void paintObject(QPainter& painter, const CanvasLayout& layout, const engine::ReportObject& object) const;
    void paintPlaceholder(QPainter& painter, const QRectF& rect, const engine::ReportObject& object) const;
    void paintSelection(QPainter& painter, const CanvasLayout& layout) const;
    void paintGesture(QPainter& painter, const CanvasLayout& layout) const;
    const std::vector<engine::DisplayItem>& itemsOf(const engine::ReportObject& object) const;

    LayoutDocument& m_document;
    const DesignSettings& m_settings;
    engine::ReportPage* m_page = nullptr;
    double m_zoom = 1;
    QString m_tool;
    QList<engine::ReportComponent*> m_selection;

    Gesture m_gesture = Gesture::None;
    QPointF m_pressed;
    QPointF m_current;
    Handle m_handle = Handle::None;
    engine::Band* m_band = nullptr;
    mutable QHash<const engine::ReportObject*, std::vector<engine::DisplayItem>> m_items;
};

} // namespace ordexa::designer
