/*
 * Turns mouse, keyboard and drop input into selection changes and document edits, and paints the
 * page with its strips, objects and handles. A left press chooses a gesture, moves update the
 * current point and the preview, and the release works out the result and hands it to the
 * document. Geometry comes from a CanvasLayout built anew from the page and the scale whenever it
 * is needed, so pixel positions are not kept between events. Edits go through run(), which turns
 * an Exception into the failed signal. When the document reports a change, cached drawings are
 * dropped first, then the selection is filtered and the widget resized.
 */
#include "design/designer/designcanvas.h"

#include "design/designer/designericons.h"
#include "design/designercore/bandplacement.h"
#include "design/designercore/canvasgestures.h"
#include "design/designercore/datadrops.h"
#include "design/designercore/designdrawing.h"
#include "engine/output/pagepainter.h"

#include <QContextMenuEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWheelEvent>

namespace ordexa::designer {

using namespace engine;

namespace {

// Only the drawn size. How near a press must be is decided in handleAt() from CanvasLayout::kGrip.
constexpr double kHandle = 6; // side of a selection handle, pixels
const QColor kSelection(0x1f, 0x5f, 0xbf);

struct StripColours {
    QColor caption;
    QColor text;
};

// A null band means a strip that belongs to the page itself and gets the neutral grey. Data bands
// are tested before the switch, so the default covers whatever is neither data, footer, overlay
// nor child.
StripColours coloursOf(const Band* band) {
    if (!band)
        return {QColor(0xe9, 0xec, 0xf0), QColor(0x30, 0x36, 0x3d)};
    if (isDataBand(band->type()))
        return {QColor(0xe1, 0xf0, 0xda), QColor(0x2f, 0x5a, 0x25)};
    switch (band->type()) {
    case BandType::ReportSummary:
    case BandType::PageFooter:
    case BandType::ColumnFooter:
    case BandType::MasterFooter:
    case BandType::DetailFooter:
    case BandType::SubDetailFooter:
    case BandType::GroupFooter:
        return {QColor(0xf7, 0xe8, 0xd2), QColor(0x73, 0x4c, 0x1b)};
    case BandType::Overlay:
    case BandType::Child:
        return {QColor(0xeb, 0xe5, 0xf3), QColor(0x4f, 0x3c, 0x73)};
    default:
        return {QColor(0xdc, 0xe8, 0xf6), QColor(0x27, 0x48, 0x6e)};
    }
}

// The page's strip shows its Caption, or its name when that is empty. A band adds its condition if
// it is a group header and its data set otherwise; an empty detail leaves out the separator too.
QString captionOf(const ReportPage& page, const Band* band) {
    if (!band) {
        const QString caption = page.property(QStringLiteral("Caption")).toString();
        return caption.isEmpty() ? page.name() : caption;
    }
    QString text = QStringLiteral("%1: %2").arg(bandTypeCaption(band->type()), band->name());
    const QString detail = band->type() == BandType::GroupHeader ? band->condition() : band->dataSet();
    if (!detail.isEmpty())
        text += QStringLiteral("   ·   ") + detail;
    return text;
}

// A class that findObjectClass() does not know counts as no dialog class, so paintPlaceholder()
// gives it the dashed box.
bool isDialogClass(const ReportObject& object) {
    const ObjectClassInfo* info = findObjectClass(object.className());
    return info && info->placement == ObjectPlacement::DialogPage;
}

} // namespace

// The document and the settings are held by reference and must outlive the canvas.
DesignCanvas::DesignCanvas(LayoutDocument& document, const DesignSettings& settings, QWidget* parent)
    : QWidget(parent), m_document(document), m_settings(settings) {
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, moves would arrive only while a button is down, and neither the hover
    // cursor nor the position display would follow the mouse.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt no longer clears the background, so paintEvent() has to fill the whole exposed area
    // itself, even when there is no page.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_document, &LayoutDocument::changed, this, &DesignCanvas::documentChanged);
}

// A point is 1/72 inch. At 96 dpi and zoom 1 this gives 96 / 72 = 1.33 pixels per point, so 72
// points span 96 pixels; zoom 2 doubles that.
double DesignCanvas::scale() const {
    return m_zoom * logicalDpiX() / 72.0;
}

// Dereferences the page, so callers must have checked that one is set.
CanvasLayout DesignCanvas::canvasLayout() const {
    return CanvasLayout(*m_page, scale());
}

// The cache is keyed by object address and belongs to the page shown before, so it is emptied
// along with the tool. The new page itself becomes the selection.
void DesignCanvas::setPage(ReportPage* page) {
    m_page = page;
    m_items.clear();
    m_tool.clear();
    select({page});
    updateSize();
    Q_EMIT mousePositionChanged(QString()); // a place on the page shown before means nothing here
}

void DesignCanvas::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.25, 4.0);
    updateSize();
}

// Sends no signal. Where the canvas gives up the tool by itself, after an insertion or on Escape,
// the caller emits toolFinished() as well.
void DesignCanvas::setTool(const QString& className) {
    m_tool = className;
    setCursor(className.isEmpty() ? Qt::ArrowCursor : Qt::CrossCursor);
}

// The size is fixed to the canvas at the current scale, so this must run after a change of page,
// zoom or content. Without a page the old size stays and only a repaint is asked for.
void DesignCanvas::updateSize() {
    if (m_page)
        setFixedSize(canvasLayout().canvasSize().toSize());
    update();
}

void DesignCanvas::documentChanged() {
    m_items.clear();
    dropStaleSelection();
    updateSize();
}

// Keeps the selected components that still lie on this page, in their order. If none is left, the
// page takes their place, unless it has gone from the layout too; then the selection becomes
// empty.
void DesignCanvas::dropStaleSelection() {
    QList<ReportComponent*> kept;
    for (ReportComponent* component : m_selection)
        if (pageOf(m_document.report(), component) == m_page)
            kept << component;
    if (kept != m_selection)
        select(kept.isEmpty() && isInLayout(m_document.report(), m_page) ? QList<ReportComponent*>{m_page}
                                                                         : kept);
}

// Leaves out pages and bands, so an empty result can still mean that a band or the page is
// selected. The order is that of the selection, and paintSelection() marks the first object as the
// leading one.
QList<ReportObject*> DesignCanvas::selectedObjects() const {
    QList<ReportObject*> objects;
    for (ReportComponent* component : m_selection)
        if (auto* object = dynamic_cast<ReportObject*>(component))
            objects << object;
    return objects;
}

void DesignCanvas::setSelection(const QList<ReportComponent*>& selection) {
    select(selection);
}

// Changes to the selection pass through here, so that repaint and signal go together. An equal
// list returns early and sends nothing; the comparison respects order, so the same objects in
// another order count as a change.
void DesignCanvas::select(const QList<ReportComponent*>& selection) {
    if (selection == m_selection)
        return;
    m_selection = selection;
    update();
    Q_EMIT selectionChanged();
}

void DesignCanvas::selectAll() {
    QList<ReportComponent*> all;
    for (ReportObject* object : objectsOf(*m_page))
        all << object;
    select(all);
}

// An exception ends the edit at the throwing call, so a select() that follows it inside the same
// function is skipped and the old selection stays. Exceptions of other types pass through.
void DesignCanvas::run(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const Exception& error) {
        Q_EMIT failed(error.message());
    }
}

// Data from the dictionary: a field becomes a memo, a data set a data band.
void DesignCanvas::dragEnterEvent(QDragEnterEvent* event) {
    // Only report pages take data. A drag not accepted here gets no further move or drop events
    // from Qt, which is why dragMoveEvent() can accept without testing again.
    if (m_page && m_page->kind() == ReportPage::Kind::Report &&
        event->mimeData()->hasFormat(QString::fromLatin1(DataItem::kMimeType)))
        event->acceptProposedAction();
}

void DesignCanvas::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
}

void DesignCanvas::dropEvent(QDropEvent* event) {
    const auto item = DataItem::fromMime(event->mimeData()->data(QString::fromLatin1(DataItem::kMimeType)));
    if (!item || !m_page)
        return;
    event->acceptProposedAction();
    run([&] {
        // What the drop created becomes the selection; if the document refuses, the assignment
        // never happens.
        select(dropDataItem(m_document, canvasLayout(), event->position(), *item, m_settings.snapGrid()));
    });
    // The focus may still be where the drag began; taking it lets the arrow keys act on the new
    // objects at once.
    setFocus();
}

// The direction is a unit vector, scaled to one point when fine and to the settings' key step
// otherwise. All selected objects go to the document in a single place() call. With only a band or
// the page selected nothing happens.
void DesignCanvas::stepSelection(QPointF direction, bool resize, bool fine) {
    const QList<ReportObject*> objects = selectedObjects();
    if (objects.isEmpty())
        return;
    const QPointF step = direction * (fine ? 1.0 : m_settings.keyStep());
    run([&] {
        m_document.place(steppedPlacements(m_document.report(), objects, step, resize),
                         resize ? QStringLiteral("Resize") : QStringLiteral("Move"));
    });
}

// value(0) yields a null pointer for an empty selection instead of failing. When there is no
// object to step to, the selection stays.
void DesignCanvas::cycleSelection(bool backwards) {
    if (ReportObject* next = cycledObject(*m_page, m_selection.value(0), backwards))
        select({next});
}

// Only a single selected object can be resized by its handles, although paintSelection() draws
// them on each one. The distance is measured in pixels, so the grip is the same at any zoom. Where
// handles of a small object overlap, the first in allHandles() wins.
Handle DesignCanvas::handleAt(const CanvasLayout& layout, QPointF point) const {
    const QList<ReportObject*> objects = selectedObjects();
    if (objects.size() != 1)
        return Handle::None;
    const QRectF rect = layout.objectRect(*objects.front());
    for (Handle handle : allHandles())
        if (QLineF(handlePoint(rect, handle), point).length() <= CanvasLayout::kGrip + 1)
            return handle;
    return Handle::None;
}

// The order of the tests decides what a press means: tool, handle, object, band edge, caption,
// then the open area. Each match returns, so a later test sees only what the earlier ones left.
void DesignCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_page)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const CanvasLayout layout = canvasLayout();
    const QPointF point = event->position();
    const bool adding = event->modifiers() & Qt::ShiftModifier;
    m_pressed = m_current = point;
    m_gesture = Gesture::None;
    // An active tool comes before everything else, so a new object can be started on top of an
    // existing one.
    if (!m_tool.isEmpty()) {
        m_gesture = Gesture::Insert;
        return;
    }
    // Handles straddle the object's outline. Tested after objectAt(), their inner half would start
    // a move instead of a resize.
    m_handle = handleAt(layout, point);
    if (m_handle != Handle::None) {
        m_gesture = Gesture::Resize;
        return;
    }
    if (ReportObject* object = layout.objectAt(point)) {
        if (adding) {
            // With only a band or the page selected, Shift starts a new list, so that objects are
            // not mixed with the component selected before.
            QList<ReportComponent*> selection =
                selectedObjects().isEmpty() ? QList<ReportComponent*>() : m_selection;
            if (selection.contains(object))
                selection.removeAll(object);
            else
                selection << object;
            select(selection);
        } else if (!m_selection.contains(object)) {
            // A press on an object that is already selected changes nothing, so that a group can
            // be dragged by any of its members.
            select({object});
        }
        // If Shift has just taken the object out of the selection, there is nothing to drag.
        // Otherwise the gesture waits as Pending until the mouse has really moved.
        m_gesture = m_selection.contains(object) ? Gesture::Pending : Gesture::None;
        return;
    }
    if (const CanvasLayout::Strip* edge = layout.bottomEdgeAt(point)) {
        m_band = edge->band;
        select({edge->band});
        m_gesture = Gesture::BandHeight;
        return;
    }
    const CanvasLayout::Strip* strip = layout.stripAt(point);
    if (strip && strip->caption.contains(point)) {
        // A caption only selects. No gesture starts, so dragging from it has no effect.
        select({strip->band ? static_cast<ReportComponent*>(strip->band) : m_page});
        return;
    }
    // The band or page under the press is selected right away and stays so if the rubber band
    // catches nothing. With Shift the selection is left alone, to be extended on release.
    if (!adding)
        select({strip && strip->band ? static_cast<ReportComponent*>(strip->band) : m_page});
    m_gesture = Gesture::Rubber;
}

void DesignCanvas::leaveEvent(QEvent* event) {
    Q_EMIT mousePositionChanged(QString());
    QWidget::leaveEvent(event);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event) {
    if (!m_page)
        return;
    const CanvasLayout layout = canvasLayout();
    const QPointF point = event->position();
    if (const CanvasLayout::Strip* strip = layout.stripAt(point)) {
        // Converted from canvas pixels to points within the strip, then to the unit of the
        // settings: 36 points read as 12.7 in millimetres.
        const QPointF at = layout.pointsIn(*strip, point);
        Q_EMIT mousePositionChanged(QStringLiteral("%1   %2 ; %3 %4")
                                        .arg(strip->band ? strip->band->name() : m_page->name())
                                        .arg(toUnit(at.x(), m_settings.unit), 0, 'f', 1)
                                        .arg(toUnit(at.y(), m_settings.unit), 0, 'f', 1)
                                        .arg(unitSuffix(m_settings.unit)));
    } else {
        Q_EMIT mousePositionChanged(QString());
    }
    // With no gesture running, a move only updates the cursor to show what a press would do. The
    // last handle case covers the two corners that remain, top right and bottom left.
    if (m_gesture == Gesture::None) {
        const Handle handle = handleAt(layout, point);
        if (!m_tool.isEmpty())
            setCursor(Qt::CrossCursor);
        else if (handle == Handle::Left || handle == Handle::Right)
            setCursor(Qt::SizeHorCursor);
        else if (handle == Handle::Top || handle == Handle::Bottom || layout.bottomEdgeAt(point))
            setCursor(Qt::SizeVerCursor);
        else if (handle == Handle::TopLeft || handle == Handle::BottomRight)
            setCursor(Qt::SizeFDiagCursor);
        else if (handle != Handle::None)
            setCursor(Qt::SizeBDiagCursor);
        else
            setCursor(layout.objectAt(point) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    m_current = point;
    // Horizontal and vertical distance are added: 2 and 1 pixels start a move, 1 and 1 do not.
    // This keeps a slightly shaky click from shifting the object. Once started, the move stays a
    // move even if the mouse returns.
    if (m_gesture == Gesture::Pending && (point - m_pressed).manhattanLength() >= 3)
        m_gesture = Gesture::Move;
    update();
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event) {
    // Escape during a drag resets the gesture, so the release that follows ends here and edits
    // nothing.
    if (event->button() != Qt::LeftButton || m_gesture == Gesture::None)
        return QWidget::mouseReleaseEvent(event);
    m_current = event->position();
    // finishGesture() reads m_gesture, so it may only be reset afterwards.
    finishGesture(event->position(), event->modifiers());
    m_gesture = Gesture::None;
    update();
}

// Serves both the preview in paintGesture() and the final edit, so objects land where the outline
// showed them. A move passes its offset in pixels along with the layout; a resize converts to
// points first, 40 pixels at scale 1.33 being 30 points.
QList<Placement> DesignCanvas::gesturePlacements(const CanvasLayout& layout, QPointF point) const {
    const double grid = m_settings.snapGrid();
    if (m_gesture == Gesture::Move)
        return draggedPlacements(layout, selectedObjects(), point - m_pressed, grid);
    if (m_gesture == Gesture::Resize) {
        // There is exactly one object here, since handleAt() offers a handle only then.
        ReportObject* object = selectedObjects().front();
        const QRectF rect = resized(object->rect(), m_handle, (point - m_pressed) / scale(), grid);
        return {{object, *holderOf(m_document.report(), object), rect}};
    }
    return {};
}

void DesignCanvas::finishGesture(QPointF point, Qt::KeyboardModifiers modifiers) {
    const CanvasLayout layout = canvasLayout();
    const Gesture gesture = m_gesture;
    // Computed before the document is touched, from the layout the user has been dragging on.
    const QList<Placement> placements = gesturePlacements(layout, point);
    switch (gesture) {
    case Gesture::Move:
    case Gesture::Resize:
        run([&] {
            m_document.place(placements,
                             gesture == Gesture::Move ? QStringLiteral("Move") : QStringLiteral("Resize"));
        });
        break;
    case Gesture::BandHeight: {
        // The pixel distance becomes points, is snapped, and cannot go below zero. At scale 1.33 a
        // band of 50 points dragged down by 20 pixels asks for 65 before snapping; dragged up by
        // 100 it asks for -25 and gets 0.
        const double height = std::max(
            0.0, snapped(m_band->height() + (point.y() - m_pressed.y()) / scale(), m_settings.snapGrid()));
        run([&] { m_document.setProperties({{m_band, QStringLiteral("Height"), roundedPoints(height)}}); });
        break;
    }
    case Gesture::Rubber: {
        // Shift extends the objects selected so far; a selected band or page is not carried over.
        QList<ReportComponent*> selection = (modifiers & Qt::ShiftModifier) && !selectedObjects().isEmpty()
                                                ? m_selection
                                                : QList<ReportComponent*>();
        for (ReportObject* object : objectsTouching(layout, QRectF(m_pressed, point)))
            if (!selection.contains(object))
                selection << object;
        // A rubber band that touched nothing keeps what the press selected, so a plain click in a
        // band leaves that band selected.
        if (!selection.isEmpty())
            select(selection);
        break;
    }
    case Gesture::Insert: {
        // The place of the press decides the band, even if the mouse is released over another one.
        // A press outside the bodies leaves the tool active for another try.
        const CanvasLayout::Strip* strip = layout.bodyAt(m_pressed);
        if (!strip) {
            Q_EMIT failed(QStringLiteral("Objects lie on bands: insert a band first"));
            break;
        }
        // This object is only asked for its default size and then discarded; the document creates
        // the real one. If the class yields none, 100 by 20 points are used.
        const auto prototype = createObject(m_tool);
        const QSizeF size = prototype ? prototype->rect().size() : QSizeF(100, 20);
        const QRectF rect = insertionRect(layout, *strip, m_pressed, point, size, m_settings.snapGrid());
        run([&] {
            ReportObject* object = m_document.insertObject(strip->holder, m_tool, rect);
            select({object});
        });
        // The tool serves for one insertion and is dropped even when the document refused it.
        setTool(QString());
        Q_EMIT toolFinished();
        break;
    }
    default:
        break;
    }
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent* event) {
    if (!m_page || event->button() != Qt::LeftButton)
        return;
    if (ReportObject* object = canvasLayout().objectAt(event->position())) {
        // Narrows a larger selection to this object before the signal, so receivers find it as the
        // only one selected.
        select({object});
        Q_EMIT objectActivated(object);
    }
}

void DesignCanvas::keyPressEvent(QKeyEvent* event) {
    // For the arrows, Shift resizes instead of moving and Ctrl makes the step fine:
    // Ctrl+Shift+Right resizes by one point.
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool fine = event->modifiers() & Qt::ControlModifier;
    const std::pair<int, QPointF> arrows[] = {
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    for (const auto& [key, direction] : arrows)
        if (event->key() == key) {
            stepSelection(direction, shift, fine);
            return;
        }
    switch (event->key()) {
    case Qt::Key_Delete:
        // The page cannot be deleted from here; selected bands go the same way as objects.
        if (m_selection != QList<ReportComponent*>{m_page})
            run([&] { m_document.remove(m_selection); });
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selectedObjects().size() == 1)
            Q_EMIT objectActivated(selectedObjects().front());
        return;
    case Qt::Key_Tab:
        cycleSelection(false);
        return;
    case Qt::Key_Backtab:
        cycleSelection(true);
        return;
    case Qt::Key_Escape:
        // Nothing has reached the document before the release, so dropping the gesture is all it
        // takes to cancel a drag.
        m_gesture = Gesture::None;
        setTool(QString());
        Q_EMIT toolFinished();
        select({m_page});
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// QWidget asks this before it passes Tab on as a key press. Returning false lets Tab and Backtab
// reach keyPressEvent().
bool DesignCanvas::focusNextPrevChild(bool) {
    return false; // Tab steps through the objects
}

void DesignCanvas::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_page)
        return;
    // What the menu acts on is what lies under the mouse: an object (the selection it belongs
    // to stays), a band, or the page.
    const CanvasLayout layout = canvasLayout();
    if (ReportObject* object = layout.objectAt(event->pos())) {
        if (!m_selection.contains(object))
            select({object});
    } else if (const CanvasLayout::Strip* strip = layout.stripAt(event->pos()); strip && strip->band) {
        select({strip->band});
    } else {
        select({m_page});
    }
    Q_EMIT contextMenuRequested(event->globalPos());
}

void DesignCanvas::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier))
        return event->ignore(); // the scroll area scrolls
    // One notch of a usual wheel is 120 units. The division drops the remainder: 240 gives 2, -120
    // gives -1, and 60 gives 0 and sends no signal.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        Q_EMIT zoomStepped(steps);
    // Accepted even without a full step, so that the scroll area does not scroll while Ctrl is
    // held.
    event->accept();
}

// Painting

void DesignCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), kBackground);
    if (!m_page)
        return;
    painter.setRenderHint(QPainter::Antialiasing);
    const CanvasLayout layout = canvasLayout();
    const QRectF paper = layout.paper();
    painter.fillRect(paper.translated(3, 3), QColor(0, 0, 0, 40));
    painter.fillRect(paper,
                     m_page->kind() == ReportPage::Kind::Dialog ? palette().window().color() : Qt::white);
    if (m_page->kind() == ReportPage::Kind::Report) {
        // The margins, as thin dotted lines across the sheet.
        const QMarginsF margins = m_page->margins() * scale();
        // Width 0 is a cosmetic pen: the line stays one pixel wide at any zoom.
        painter.setPen(QPen(QColor(0xb8, 0xc0, 0xc8), 0, Qt::DotLine));
        const double left = paper.left() + margins.left();
        const double right = paper.left() + m_page->paperSize().width() * scale() - margins.right();
        painter.drawLine(QPointF(left, paper.top()), QPointF(left, paper.bottom()));
        painter.drawLine(QPointF(right, paper.top()), QPointF(right, paper.bottom()));
        painter.drawLine(QPointF(paper.left(), paper.top() + margins.top()),
                         QPointF(paper.right(), paper.top() + margins.top()));
        if (layout.strips().isEmpty()) {
            painter.setPen(QColor(0x7a, 0x84, 0x8e));
            painter.drawText(
                paper.adjusted(0, margins.top() + 20, 0, 0), Qt::AlignHCenter | Qt::AlignTop,
                QStringLiteral("Insert a band (Insert ▸ Band) to place objects on,\nor drop a data "
                               "set here from the dictionary"));
        }
    }
    // Selection and gesture are painted after all strips, so that handles and previews are not
    // covered by objects or cut off by a strip's clipping.
    for (const auto& strip : layout.strips())
        paintStrip(painter, layout, strip);
    paintSelection(painter, layout);
    paintGesture(painter, layout);
}

void DesignCanvas::paintStrip(QPainter& painter, const CanvasLayout& layout,
                              const CanvasLayout::Strip& strip) const {
    const StripColours colours = coloursOf(strip.band);
    // A strip without a band stands for the page, so it is highlighted when the page is selected.
    const bool selected =
        m_selection.contains(strip.band ? static_cast<ReportComponent*>(strip.band) : m_page);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected ? colours.caption.darker(112) : colours.caption);
    painter.drawRect(strip.caption);
    QFont font = painter.font();
    font.setPointSizeF(8);
    font.setBold(selected);
    painter.setFont(font);
    painter.setPen(colours.text);
    painter.drawText(strip.caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                     captionOf(*m_page, strip.band));
    if (strip.band) {
        painter.setPen(QPen(colours.caption.darker(130), 0));
        painter.drawLine(strip.body.bottomLeft(), strip.body.bottomRight());
    }
    paintGrid(painter, strip);
    // Must follow the caption, which lies outside the body and would be clipped away. The extra
    // pixel keeps outlines on the body's border visible; restore() lifts the clip before the next
    // strip.
    painter.setClipRect(strip.body.adjusted(-1, -1, 1, 1));
    for (const auto& object : strip.holder.objects())
        paintObject(painter, layout, *object);
    painter.restore();
}

void DesignCanvas::paintGrid(QPainter& painter, const CanvasLayout::Strip& strip) const {
    // A grid of zero has to be refused here, because doubling zero in the loop below would never
    // reach 6.
    if (!m_settings.showGrid || m_settings.gridMillimetres <= 0)
        return;
    double step = fromUnit(m_settings.gridMillimetres, LengthUnit::Millimetre) * scale();
    // Dots closer than 6 pixels would merge into a grey area, so some are left out. At scale 1.33
    // a 1 mm grid is 3.8 pixels and is drawn every 7.6, that is every second grid line.
    while (step < 6)
        step *= 2;
    painter.save();
    painter.setPen(QPen(QColor(0xc4, 0xcb, 0xd3), 1));
    for (double y = strip.body.top(); y < strip.body.bottom(); y += step)
        for (double x = strip.body.left(); x < strip.body.right(); x += step)
            painter.drawPoint(QPointF(x, y));
    painter.restore();
}

// Builds an object's items on first use and keeps them until the page or the document changes.
// They do not depend on the scale, so zooming keeps the cache. The reference points into the hash
// and should be used up before another object's items are inserted.
const std::vector<DisplayItem>& DesignCanvas::itemsOf(const ReportObject& object) const {
    auto it = m_items.find(&object);
    if (it == m_items.end())
        it = m_items.insert(&object, designItems(object));
    return *it;
}

void DesignCanvas::paintObject(QPainter& painter, const CanvasLayout& layout,
                               const ReportObject& object) const {
    const QRectF rect = layout.objectRect(object);
    const std::vector<DisplayItem>& items = itemsOf(object);
    painter.save();
    // Hidden objects are painted faintly instead of being left out, so that they can still be
    // found and selected.
    if (!object.visible())
        painter.setOpacity(0.45);
    if (items.empty()) {
        paintPlaceholder(painter, rect, object);
    } else {
        // Objects without a frame still show where they lie, faintly.
        painter.setPen(QPen(QColor(0xc8, 0xce, 0xd5), 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        // As on paper, but kept inside the object's box (its frame line may reach a little beyond).
        const double frame = object.property(QStringLiteral("FrameWidth")).toDouble() * scale();
        // Intersecting keeps the clip that paintStrip() set; replacing it would let objects spill
        // out of their band. The rectangle is in canvas coordinates, so this must come before the
        // translation.
        painter.setClipRect(rect.normalized().adjusted(-frame - 1, -frame - 1, frame + 1, frame + 1),
                            Qt::IntersectClip);
        painter.translate(rect.topLeft());
        // The single object is wrapped as a page of its own, so that the painter for finished
        // pages can draw it. Its items are placed from the object's top left corner, hence the
        // translation.
        PreparedPage page;
        page.items = items;
        paintPage(painter, page, scale());
    }
    painter.restore();
}

// Draws objects that have no display items: dialog controls in the look of the widget style or
// palette, data objects as an icon with a name, and others as a dashed box with a text.
void DesignCanvas::paintPlaceholder(QPainter& painter, const QRectF& rect, const ReportObject& object) const {
    painter.save();
    const QString name = object.name();
    const QString className = object.className();
    QStyleOption option;
    option.initFrom(this);
    option.rect = rect.toRect();
    if (className == u"ButtonControl") {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = rect.toRect();
        button.text = object.property(QStringLiteral("Caption")).toString();
        style()->drawControl(QStyle::CE_PushButton, &button, &painter, this);
    } else if (className == u"CheckBoxControl") {
        QStyleOptionButton box;
        box.initFrom(this);
        box.rect = rect.toRect();
        box.text = object.property(QStringLiteral("Caption")).toString();
        box.state |=
            object.property(QStringLiteral("Checked")).toBool() ? QStyle::State_On : QStyle::State_Off;
        style()->drawControl(QStyle::CE_CheckBox, &box, &painter, this);
    } else if (className == u"EditControl" || className == u"ComboBoxControl") {
        painter.setPen(palette().mid().color());
        painter.setBrush(palette().base());
        // The half pixel puts the one pixel outline on pixel centres, which keeps it sharp under
        // antialiasing.
        painter.drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(palette().text().color());
        painter.drawText(rect.adjusted(4, 0, -18, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         object.property(QStringLiteral("Text")).toString());
        if (className == u"ComboBoxControl")
            painter.drawText(QRectF(rect.right() - 16, rect.top(), 14, rect.height()), Qt::AlignCenter,
                             QStringLiteral("▾"));
    } else if (className == u"LabelControl") {
        painter.setPen(palette().text().color());
        painter.drawText(rect, Qt::AlignVCenter | Qt::AlignLeft,
                         object.property(QStringLiteral("Caption")).toString());
    } else if (isDialogClass(object)) {
        // A data object: its picture and its name, as the designer's token for it.
        const QRectF picture(rect.center().x() - 12, rect.top() + 2, 24, 24);
        designerIcon(className).paint(&painter, picture.toRect());
        painter.setPen(palette().text().color());
        QFont font = painter.font();
        font.setPointSizeF(7.5);
        painter.setFont(font);
        // The name may reach 30 pixels beyond the object on either side: an object 28 pixels wide
        // has 88 for its name.
        painter.drawText(QRectF(rect.left() - 30, picture.bottom() + 1, rect.width() + 60, 14),
                         Qt::AlignHCenter | Qt::AlignTop, name);
    } else {
        painter.setPen(QPen(QColor(0x9a, 0xa4, 0xae), 0, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.setPen(QColor(0x9a, 0xa4, 0xae));
        QFont font = painter.font();
        font.setPointSizeF(7.5);
        painter.setFont(font);
        painter.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap,
                         placeholderText(object));
    }
    painter.restore();
}

// Marks objects only; a selected band or page shows by its darker caption. The first object has
// handles in the full colour, the others in a lighter one.
void DesignCanvas::paintSelection(QPainter& painter, const CanvasLayout& layout) const {
    const QList<ReportObject*> objects = selectedObjects();
    painter.save();
    for (ReportObject* object : objects) {
        const QRectF rect = layout.objectRect(*object);
        painter.setPen(QPen(kSelection, 0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
        painter.setPen(Qt::white);
        painter.setBrush(object == objects.front() ? kSelection : kSelection.lighter(150));
        for (Handle handle : allHandles()) {
            const QPointF at = handlePoint(rect, handle);
            painter.drawRect(QRectF(at.x() - kHandle / 2, at.y() - kHandle / 2, kHandle, kHandle));
        }
    }
    painter.restore();
}

void DesignCanvas::paintGesture(QPainter& painter, const CanvasLayout& layout) const {
    painter.save();
    painter.setPen(QPen(kSelection, 1, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    switch (m_gesture) {
    case Gesture::Move:
    case Gesture::Resize:
        // Worked out again for each repaint from the current mouse position, with snapping
        // included. A placement whose holder has no strip is skipped.
        for (const Placement& placement : gesturePlacements(layout, m_current))
            if (const CanvasLayout::Strip* strip = layout.stripOf(placement.holder))
                painter.drawRect(layout.canvasRect(*strip, placement.rect));
        break;
    case Gesture::Rubber:
        painter.setBrush(QColor(kSelection.red(), kSelection.green(), kSelection.blue(), 30));
        painter.drawRect(QRectF(m_pressed, m_current).normalized());
        break;
    case Gesture::Insert:
        painter.drawRect(QRectF(m_pressed, m_current).normalized());
        break;
    case Gesture::BandHeight: {
        const CanvasLayout::Strip* strip = layout.stripOf({m_page, m_band});
        // The line follows the mouse freely; snapping and the lower limit of zero are applied on
        // release.
        const double y = strip->body.bottom() + (m_current.y() - m_pressed.y());
        painter.drawLine(QPointF(strip->body.left(), y), QPointF(strip->body.right(), y));
        break;
    }
    default:
        break;
    }
    painter.restore();
}

} // namespace ordexa::designer
