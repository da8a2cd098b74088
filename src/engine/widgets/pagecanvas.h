#pragma once

#include "engine/output/displaylist.h"

#include <QWidget>

namespace ordexa::engine {

// The prepared pages one below the other, drawn with the same painter code as paper, at a
// zoom where 1 means a point on the page is a point on the screen.
class PageCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PageCanvas(QWidget* parent = nullptr);

    void setReport(const PreparedReport* report);
    void setZoom(double zoom);
    double zoom() const { return m_zoom; }

    // Device pixels per point at the current zoom.
    double scale() const;
    // The top of a page on the canvas, and the page under a canvas height.
    int pageTop(int page) const;
    int pageAt(int y) const;
    int pageCount() const;

    static constexpr int kGap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSize();

    const PreparedReport* m_report = nullptr;
    double m_zoom = 1;
};

} // namespace ordexa::engine
