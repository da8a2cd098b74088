/*
 * Shows the design's columns as table rows and turns an edited row back into a whole QueryColumn.
 * fillRows builds the cells from the model, and applyRow reads the same cells, so the two must
 * agree on what each grid column holds. The sort and aggregate boxes carry their value as the
 * chosen index, which is cast to and from the enum. applyRow ends in setColumn or removeColumn on
 * the design and leaves the cells themselves alone.
 */
#include "design/querybuilder/widgets/columnsgrid.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/sqlgenerator.h"

#include <QComboBox>
#include <QHeaderView>

namespace ordexa::querybuilder {

namespace {

// The position of a name is the number of its SortDirection: fillRows and applyRow cast between
// the two, so a reordered enum needs this list reordered too.
const QStringList& sortNames() {
    static const QStringList names{QString(), QStringLiteral("Ascending"), QStringLiteral("Descending")};
    return names;
}

// "Count" for COUNT, in the order of Aggregate.
QStringList aggregateCaptions() {
    QStringList captions;
    // Runs from None to Avg, so an aggregate placed after Avg in the enum gets no entry until this
    // bound moves.
    for (int aggregate = int(Aggregate::None); aggregate <= int(Aggregate::Avg); ++aggregate) {
        const QString name = aggregateName(Aggregate(aggregate));
        captions << name.left(1) + name.mid(1).toLower();
    }
    return captions;
}

QComboBox* choiceBox(const QStringList& choices, int current) {
    auto* box = new QComboBox;
    box->addItems(choices);
    box->setCurrentIndex(current);
    return box;
}

// The flags leave out ItemIsEditable: the cell takes a tick but no text.
QTableWidgetItem* checkItem(bool checked) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

ColumnsGrid::ColumnsGrid(QueryDesign& design, QWidget* parent)
    : DesignGrid(design,
                 {QStringLiteral("Output"), QStringLiteral("Column"), QStringLiteral("Alias"),
                  QStringLiteral("Aggregate"), QStringLiteral("Group by"), QStringLiteral("Sort"),
                  QStringLiteral("Sort order")},
                 parent) {
    horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(AliasColumn, QHeaderView::Stretch);
    setColumnWidth(OutputColumn, 60);
    setColumnWidth(AggregateColumn, 90);
    setColumnWidth(GroupByColumn, 70);
    setColumnWidth(SortColumn, 110);
    setColumnWidth(SortOrderColumn, 80);
    setSelectionBehavior(SelectRows);
    // Called here and not in the base constructor, where the virtual fillRows of this class cannot
    // be reached yet.
    refresh();
}

void ColumnsGrid::fillRows() {
    const auto& columns = design().model().columns;
    setRowCount(int(columns.size()));
    for (int row = 0; row < rowCount(); ++row) {
        const QueryColumn& column = columns[size_t(row)];
        setItem(row, OutputColumn, checkItem(column.output));
        setItem(row, GroupByColumn, checkItem(column.groupBy));
        // Read-only, as applyRow never reads this cell back.
        auto* name = new QTableWidgetItem(columnValueSql(column, design().dialect()));
        name->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, NameColumn, name);
        setItem(row, AliasColumn, new QTableWidgetItem(column.alias));
        // An unsorted column shows no number, which applyRow later takes as "no place typed".
        setItem(row, SortOrderColumn,
                new QTableWidgetItem(column.sort == SortDirection::None ? QString()
                                                                        : QString::number(column.sortOrder)));
        for (auto [gridColumn, box] :
             {std::pair{SortColumn, choiceBox(sortNames(), int(column.sort))},
              std::pair{AggregateColumn, choiceBox(aggregateCaptions(), int(column.aggregate))}}) {
            // activated is sent for a choice by the user, not for setCurrentIndex, so filling the
            // grid applies nothing. The row is captured by value.
            connect(box, &QComboBox::activated, this, [this, row] { applyRow(row); });
            setCellWidget(row, gridColumn, box);
        }
    }
}

void ColumnsGrid::applyRow(int row) {
    if (row < 0 || row >= int(design().model().columns.size()))
        return;
    // A copy of the stored column, so that what the grid does not edit, such as its field and
    // qualifier, survives the edit.
    QueryColumn column = design().model().columns[size_t(row)];
    column.output = item(row, OutputColumn)->checkState() == Qt::Checked;
    column.groupBy = item(row, GroupByColumn)->checkState() == Qt::Checked;
    column.alias = item(row, AliasColumn)->text().trimmed();
    column.aggregate = Aggregate(static_cast<QComboBox*>(cellWidget(row, AggregateColumn))->currentIndex());
    const auto sort = SortDirection(static_cast<QComboBox*>(cellWidget(row, SortColumn))->currentIndex());
    bool numbered = false;
    const int order = item(row, SortOrderColumn)->text().toInt(&numbered);
    // With other columns sorted at 1 and 3, a column that gets a direction but no number is placed
    // at 4; with none sorted it is placed at 1. A typed number is kept as it is.
    if (sort != SortDirection::None && column.sort == SortDirection::None && !numbered) {
        // Newly sorted: after the columns sorted so far.
        int last = 0;
        for (const QueryColumn& other : design().model().columns)
            if (other.sort != SortDirection::None)
                last = std::max(last, other.sortOrder);
        column.sortOrder = last + 1;
    } else {
        column.sortOrder = sort == SortDirection::None ? 0 : order;
    }
    // Set only now, because the test above compares the new direction with the old one.
    column.sort = sort;
    if (!column.isUsed())
        design().removeColumn(row); // neither shown, sorted nor grouped by: it does nothing
    else
        design().setColumn(row, column);
}

} // namespace ordexa::querybuilder
