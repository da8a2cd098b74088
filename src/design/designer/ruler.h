#pragma once

#include <QWidget>

namespace ordexa::designer {

class DesignCanvas;
struct DesignSettings;

// The rulers beside the canvas, in the designer's unit: the horizontal one counts from the
// paper's left edge, the vertical one from the top of each band (where objects' Top counts
// from). They follow the canvas's scrolling.
class Ruler : public QWidget {
    Q_OBJECT

public:
    Ruler(Qt::Orientation orientation, const DesignCanvas& canvas, const DesignSettings& settings,
          QWidget* parent = nullptr);
    // The canvas's scrolled offset (its top left in the viewport).
    void setOffset(int offset);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintScale(QPainter& painter, double from, double to, double zero);

    Qt::Orientation m_orientation;
    const DesignCanvas& m_canvas;
    const DesignSettings& m_settings;
    int m_offset = 0;
};

} // namespace ordexa::designer
