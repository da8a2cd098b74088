/*
 * Paints a scale along the design canvas in the unit of the settings. The horizontal ruler has one
 * scale, starting at the paper's left edge; the vertical one has a scale for each strip, starting
 * again from zero at the top of its body. Positions come from the canvas layout and are shifted by
 * the offset. Only setOffset() asks for a repaint here; page, scale and unit are read afresh at
 * each paint, so a change to them shows with the next one.
 */
#include "design/designer/ruler.h"

#include "design/designer/designcanvas.h"

#include <QPainter>

namespace ordexa::designer {

namespace {
constexpr int kThickness = 20;
}

Ruler::Ruler(Qt::Orientation orientation, const DesignCanvas& canvas, const DesignSettings& settings,
             QWidget* parent)
    : QWidget(parent), m_orientation(orientation), m_canvas(canvas), m_settings(settings) {
    if (orientation == Qt::Horizontal)
        setFixedHeight(kThickness);
    else
        setFixedWidth(kThickness);
}

QSize Ruler::sizeHint() const {
    // Only the fixed side matters; the surrounding layout decides the length.
    return {kThickness, kThickness};
}

void Ruler::setOffset(int offset) {
    m_offset = offset;
    update();
}

void Ruler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xf3, 0xf4, 0xf6));
    painter.setPen(QColor(0xb4, 0xba, 0xc2));
    if (m_orientation == Qt::Horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
    if (!m_canvas.page())
        return;
    const CanvasLayout layout = m_canvas.canvasLayout();
    if (m_orientation == Qt::Horizontal) {
        paintScale(painter, layout.paper().left(), layout.paper().right(), layout.paper().left());
        return;
    }
    for (const auto& strip : layout.strips()) {
        // One pixel narrower than the ruler, to spare the edge line drawn above.
        painter.fillRect(QRectF(0, strip.body.top() + m_offset, width() - 1, strip.body.height()), Qt::white);
        paintScale(painter, strip.body.top(), strip.body.bottom(), strip.body.top());
    }
}

// Ticks every unit step between two canvas positions, numbered from `zero`.
void Ruler::paintScale(QPainter& painter, double from, double to, double zero) {
    // One tick is a millimetre, a tenth of a centimetre or inch, or ten points; every tenth tick
    // carries its value.
    const double tickUnits = m_settings.unit == LengthUnit::Millimetre ? 1
                             : m_settings.unit == LengthUnit::Point    ? 10
                                                                       : 0.1;
    // In pixels. A millimetre is about 2.83 points, so at scale 1 the ticks are 2.83 pixels apart:
    // too close to draw each, so every fifth is drawn, and ten of them, 28.3 pixels, leave room
    // for a label. At scale 0.5 ten ticks take only 14.2 pixels, and labels move to every
    // fiftieth.
    const double tick = fromUnit(tickUnits, m_settings.unit) * m_canvas.scale();
    // Zoomed out, fewer ticks and labels.
    const int stride = tick >= 3 ? 1 : tick * 5 >= 3 ? 5 : 10;
    const int labelEvery = tick * 10 >= 24 ? 10 : 50;
    QFont font = painter.font();
    font.setPointSizeF(6.5);
    painter.setFont(font);
    const bool horizontal = m_orientation == Qt::Horizontal;
    const int thickness = horizontal ? height() : width();
    int index = 0;
    // Skipped ticks still count in the index, since length and label depend on it. The half pixel
    // keeps a last tick that rounding has pushed just past the end. The scale must be above zero,
    // or the loop would not end.
    for (double at = zero; at <= to + 0.5; at += tick, ++index) {
        if (at < from - 0.5 || index % stride != 0)
            continue;
        const double position = at + m_offset;
        const int length = index % labelEvery == 0 ? thickness - 4
                           : index % 5 == 0        ? thickness / 2
                                                   : thickness / 4;
        painter.setPen(QColor(0x6b, 0x74, 0x7e));
        if (horizontal)
            painter.drawLine(QPointF(position, thickness - 1), QPointF(position, thickness - 1 - length));
        else
            painter.drawLine(QPointF(thickness - 1, position), QPointF(thickness - 1 - length, position));
        // Zero gets its long tick but no number.
        if (index % labelEvery == 0 && index > 0) {
            // The tenth tick reads 10 in millimetres, 1 in centimetres or inches and 100 in
            // points.
            const QString label = QString::number(qRound(index * tickUnits));
            painter.setPen(QColor(0x30, 0x36, 0x3d));
            if (horizontal)
                painter.drawText(QPointF(position + 2, 9), label);
            else
                painter.drawText(QPointF(2, position + 9), label);
        }
    }
}

} // namespace ordexa::designer
