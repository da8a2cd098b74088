/*
 * Keeps a table widget in step with a query design in both directions. A changed item goes to the
 * derived applyRow unless the grid is filling itself; a change of the design queues one refresh,
 * which calls the derived fillRows.
 */
#include "design/querybuilder/widgets/designgrid.h"

#include "design/querybuilder/querydesign.h"

#include <QHeaderView>
#include <QTimer>
#include <utility>

namespace ordexa::querybuilder {

DesignGrid::DesignGrid(QueryDesign& design, const QStringList& headers, QWidget* parent)
    : QTableWidget(parent), m_design(design) {
    setColumnCount(int(headers.size()));
    setHorizontalHeaderLabels(headers);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    verticalHeader()->hide();
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_refreshing)
            applyRow(item->row());
    });
    connect(&m_design, &QueryDesign::changed, this, [this] {
        // exchange returns the old flag, so three changes within one event queue a single refresh.
        if (std::exchange(m_refreshQueued, true))
            return;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the refresh, so that a change made while filling queues another one.
            // As the timer's context is the grid, nothing runs once the grid is gone.
            m_refreshQueued = false;
            refresh();
        });
    });
}

void DesignGrid::refresh() {
    m_refreshing = true;
    fillRows();
    m_refreshing = false;
}

} // namespace ordexa::querybuilder
