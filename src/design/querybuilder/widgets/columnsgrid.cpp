/*
 * Shows the output columns of a query design as table rows and writes edits back to that design.
 * fillRows builds the cells from the model; a tick, a typed alias or a sort choice ends in
 * applyRow, which reads the whole row and calls setColumn or removeColumn. The grid doesn't update
 * its own rows after an edit: the base class refills it when the design reports a change.
 */
#include "design/querybuilder/widgets/columnsgrid.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/sqlgenerator.h"

#include <QComboBox>
#include <QHeaderView>

namespace ordexa::querybuilder {

namespace {

// A name's position is the int value of its SortDirection, since fillRows and applyRow cast
// between the two; the order here must follow the enum.
const QStringList& sortNames() {
    static const QStringList names{QString(), QStringLiteral("Ascending"), QStringLiteral("Descending")};
    return names;
}

} // namespace

ColumnsGrid::ColumnsGrid(QueryDesign& design, QWidget* parent)
    : DesignGrid(design,
                 {QStringLiteral("Output"), QStringLiteral("Column"), QStringLiteral("Alias"),
                  QStringLiteral("Sort"), QStringLiteral("Sort order")},
                 parent) {
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(AliasColumn, QHeaderView::Stretch);
    setColumnWidth(OutputColumn, 60);
    setColumnWidth(SortColumn, 110);
    setColumnWidth(SortOrderColumn, 80);
    setSelectionBehavior(SelectRows);
    // Called here and not in the base constructor, where the virtual fillRows would not yet reach
    // this class.
    refresh();
}

void ColumnsGrid::fillRows() {
    const auto& columns = design().model().columns;
    setRowCount(int(columns.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QueryColumn& column = columns[size_t(row)];
        auto* output = new QTableWidgetItem;
        // Without ItemIsEditable the cell takes a tick but no text; the name cell below is
        // read-only in the same way.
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
        // activated fires on a user's choice alone, so setCurrentIndex above applies nothing. The
        // captured row stays right because each fill makes new combo boxes.
        connect(sort, &QComboBox::activated, this, [this, row] { applyRow(row); });
        setCellWidget(row, SortColumn, sort);
    }
}

void ColumnsGrid::applyRow(int row) {
    // Until the queued refresh runs, the grid can still show a row that the design has already
    // dropped.
    if (row < 0 || row >= int(design().model().columns.size()))
        return;
    // Starts from a copy, so that what the grid doesn't show is kept and the old sort direction
    // can be compared with the new one.
    QueryColumn column = design().model().columns[size_t(row)];
    column.output = item(row, OutputColumn)->checkState() == Qt::Checked;
    column.alias = item(row, AliasColumn)->text().trimmed();
    const auto sort = SortDirection(static_cast<QComboBox*>(cellWidget(row, SortColumn))->currentIndex());
    bool numbered = false;
    const int order = item(row, SortOrderColumn)->text().toInt(&numbered);
    if (sort != SortDirection::None && column.sort == SortDirection::None && !numbered) {
        // Newly sorted: after the columns sorted so far.
        int last = 0;
        for (const QueryColumn& other : design().model().columns)
            if (other.sort != SortDirection::None)
                last = std::max(last, other.sortOrder);
        column.sortOrder = last + 1;
    } else {
        // An unsorted column has order 0, which fillRows shows as an empty cell.
        column.sortOrder = sort == SortDirection::None ? 0 : order;
    }
    column.sort = sort;
    if (!column.output && column.sort == SortDirection::None)
        design().removeColumn(row); // neither shown nor sorted: it does nothing
    else
        design().setColumn(row, column);
}

} // namespace ordexa::querybuilder
