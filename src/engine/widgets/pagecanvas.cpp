/*
 * Draws the pages of a prepared report one below the other, centred on a dark ground. pageTop() is
 * the common measure: it places pages when painting, finds the page at a height and gives the
 * total height. The report is borrowed, so it must stay alive, and setReport() is due again when
 * its pages change.
 */
#include "engine/widgets/pagecanvas.h"

#include "engine/output/pagepainter.h"

#include <QPaintEvent>
#include <QPainter>

namespace ordexa::engine {

PageCanvas::PageCanvas(QWidget* parent) : QWidget(parent) {
    // paintEvent() fills the whole exposed area, so Qt need not erase it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::setReport(const PreparedReport* report) {
    m_report = report;
    updateSize();
}

void PageCanvas::setZoom(double zoom) {
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateSize();
}

double PageCanvas::scale() const {
    return m_zoom * logicalDpiX() / 72.0;
}

int PageCanvas::pageCount() const {
    return m_report ? int(m_report->pages.size()) : 0;
}

// With two pages 800 pixels high the tops are 12 and 824; pageTop(2) gives 1636, the canvas
// height.
int PageCanvas::pageTop(int page) const {
    double y = kGap;
    for (int i = 0; i < page && i < pageCount(); ++i)
        y += m_report->pages[size_t(i)].size.height() * scale() + kGap;
    return int(y);
}

int PageCanvas::pageAt(int y) const {
    // Searches from the last page upward; the border between two pages is the middle of their gap.
    for (int page = pageCount() - 1; page > 0; --page)
        if (y >= pageTop(page) - kGap / 2)
            return page;
    return 0;
}

void PageCanvas::updateSize() {
    double width = 0;
    for (int i = 0; i < pageCount(); ++i)
        width = std::max(width, m_report->pages[size_t(i)].size.width() * scale());
    resize(int(width) + 2 * kGap, pageTop(pageCount()));
    update();
}

void PageCanvas::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Dark));
    for (int i = 0; i < pageCount(); ++i) {
        const PreparedPage& page = m_report->pages[size_t(i)];
        const QRect area(int((width() - page.size.width() * scale()) / 2), pageTop(i),
                         int(page.size.width() * scale()), int(page.size.height() * scale()));
        if (!area.intersects(event->rect()))
            continue;
        painter.fillRect(area.translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(area, Qt::white);
        painter.save();
        painter.setClipRect(area);
        painter.translate(area.topLeft());
        paintPage(painter, page, scale());
        painter.restore();
    }
}

} // namespace ordexa::engine
