#pragma once

#include <QTableWidget>

namespace ordexa::querybuilder {

class QueryDesign;

// A grid over a part of the design. It is filled again after each change of the design, once
// the current event is handled: a change may come from inside the grid's own editing, whose
// items must outlive it. An edited row goes to applyRow.
class DesignGrid : public QTableWidget {
    Q_OBJECT
public:
    // Fills the grid from the design as it is now.
    void refresh();

protected:
    // The derived grid calls refresh() once it is made.
    DesignGrid(QueryDesign& design, const QStringList& headers, QWidget* parent);

    QueryDesign& design() const { return m_design; }
    bool refreshing() const { return m_refreshing; }
    virtual void fillRows() = 0;
    virtual void applyRow(int row) = 0;

private:
    QueryDesign& m_design;
    bool m_refreshing = false;
    bool m_refreshQueued = false;
};

} // namespace ordexa::querybuilder
