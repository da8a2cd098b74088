#include "design/querybuilder/widgets/columnsgrid.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/sqlgenerator.h"
#include "design/querybuilder/widgets/gridrefresh.h"

#include <QComboBox>
#include <QHeaderView>

namespace ordexa::querybuilder {

namespace {

const QStringList& sortNames() {
    static const QStringList names{QString(), QStringLiteral("Ascending"), QStringLiteral("Descending")};
    return names;
}

} // namespace

ColumnsGrid::ColumnsGrid(QueryDesign& design, QWidget* parent) : QTableWidget(parent), m_design(design) {
    setColumnCount(5);
    setHorizontalHeaderLabels({QStringLiteral("Output"), QStringLiteral("Column"), QStringLiteral("Alias"),
                               QStringLiteral("Sort"), QStringLiteral("Sort order")});
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(AliasColumn, QHeaderView::Stretch);
    setColumnWidth(OutputColumn, 60);
    setColumnWidth(SortColumn, 110);
    setColumnWidth(SortOrderColumn, 80);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    verticalHeader()->hide();
    setSelectionBehavior(SelectRows);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_refreshing)
            applyRow(item->row());
    });
    connect(&m_design, &QueryDesign::changed, this,
            [this] { queueRefresh(this, m_refreshQueued, [this] { refresh(); }); });
    refresh();
}

void ColumnsGrid::refresh() {
    m_refreshing = true;
    const auto& columns = m_design.model().columns;
    setRowCount(int(columns.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QueryColumn& column = columns[size_t(row)];
        auto* output = new QTableWidgetItem;
        output->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        output->setCheckState(column.output ? Qt::Checked : Qt::Unchecked);
        setItem(row, OutputColumn, output);
        auto* name = new QTableWidgetItem(columnSql(column));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, NameColumn, name);
        setItem(row, AliasColumn, new QTableWidgetItem(column.alias));
        setItem(row, SortOrderColumn,
                new QTableWidgetItem(column.sort == SortDirection::None ? QString()
                                                                        : QString::number(column.sortOrder)));
        auto* sort = new QComboBox;
        sort->addItems(sortNames());
        sort->setCurrentIndex(int(column.sort));
        connect(sort, &QComboBox::activated, this, [this, row] { applyRow(row); });
        setCellWidget(row, SortColumn, sort);
    }
    m_refreshing = false;
}

void ColumnsGrid::applyRow(int row) {
    if (row < 0 || row >= int(m_design.model().columns.size()))
        return;
    QueryColumn column = m_design.model().columns[size_t(row)];
    column.output = item(row, OutputColumn)->checkState() == Qt::Checked;
    column.alias = item(row, AliasColumn)->text().trimmed();
    const auto sort = SortDirection(static_cast<QComboBox*>(cellWidget(row, SortColumn))->currentIndex());
    bool numbered = false;
    const int order = item(row, SortOrderColumn)->text().toInt(&numbered);
    if (sort != SortDirection::None && column.sort == SortDirection::None && !numbered) {
        // Newly sorted: after the columns sorted so far.
        int last = 0;
        for (const QueryColumn& other : m_design.model().columns)
            if (other.sort != SortDirection::None)
                last = std::max(last, other.sortOrder);
        column.sortOrder = last + 1;
    } else {
        column.sortOrder = sort == SortDirection::None ? 0 : order;
    }
    column.sort = sort;
    if (!column.output && column.sort == SortDirection::None)
        m_design.removeColumn(row); // neither shown nor sorted: it does nothing
    else
        m_design.setColumn(row, column);
}

} // namespace ordexa::querybuilder
