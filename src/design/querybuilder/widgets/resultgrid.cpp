/*
 * Shows a dataset in a read-only table with buttons to step through it. setRows hands the rows to
 * the model, sizes the columns and goes to the first row. The buttons work through moveTo, which
 * keeps the target inside the rows, except for refresh, which only emits a signal and leaves
 * fetching to the receiver.
 */
#include "design/querybuilder/widgets/resultgrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ordexa::querybuilder {

void DatasetTableModel::setRows(const data::MemoryDataset& rows) {
    // The reset pair tells attached views to drop their indexes and read the new row and column
    // counts; without it they would go on using the old shape.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int DatasetTableModel::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows. A valid parent is a cell, and cells have no children in a
    // flat table.
    return parent.isValid() ? 0 : m_rows.recordCount();
}

int DatasetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows.fieldCount();
}

QVariant DatasetTableModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return m_rows.valueAt(index.row(), index.column());
}

QVariant DatasetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the user, while indexes start at 0.
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_rows.fieldDef(section).name;
}

ResultGrid::ResultGrid(QWidget* parent) : QWidget(parent), m_grid(new QTableView) {
    m_grid->setModel(&m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);

    // The order must match the Button enum, since the loop stores entry i in m_buttons[i] and the
    // connections below look buttons up by enum name.
    const std::pair<QStyle::StandardPixmap, QString> buttons[] = {
        {QStyle::SP_MediaSkipBackward, QStringLiteral("First record")},
        {QStyle::SP_MediaSeekBackward, QStringLiteral("Prior record")},
        {QStyle::SP_MediaSeekForward, QStringLiteral("Next record")},
        {QStyle::SP_MediaSkipForward, QStringLiteral("Last record")},
        {QStyle::SP_BrowserReload, QStringLiteral("Refresh data")},
    };
    auto* navigator = new QHBoxLayout;
    navigator->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        m_buttons[i] = new QToolButton;
        m_buttons[i]->setIcon(style()->standardIcon(buttons[i].first));
        m_buttons[i]->setToolTip(buttons[i].second);
        m_buttons[i]->setAutoRaise(true);
        navigator->addWidget(m_buttons[i]);
    }
    navigator->addStretch();
    const auto current = [this] {
        // Without a current cell row 0 is assumed, so Next then goes to row 1.
        return m_grid->currentIndex().isValid() ? m_grid->currentIndex().row() : 0;
    };
    connect(m_buttons[First], &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(m_buttons[Prior], &QToolButton::clicked, this, [this, current] { moveTo(current() - 1); });
    connect(m_buttons[Next], &QToolButton::clicked, this, [this, current] { moveTo(current() + 1); });
    connect(m_buttons[Last], &QToolButton::clicked, this, [this] { moveTo(m_model.rowCount() - 1); });
    connect(m_buttons[Refresh], &QToolButton::clicked, this, &ResultGrid::refreshRequested);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(navigator);
    layout->addWidget(m_grid);
}

void ResultGrid::setRows(const data::MemoryDataset& rows) {
    m_model.setRows(rows);
    m_grid->resizeColumnsToContents();
    // Widths fitted to the contents are held between 80 and 400 pixels: 30 becomes 80 and 900
    // becomes 400.
    for (int column = 0; column < m_model.columnCount(); ++column)
        m_grid->setColumnWidth(column, std::clamp(m_grid->columnWidth(column), 80, 400));
    moveTo(0);
}

void ResultGrid::moveTo(int row) {
    // Needed before the clamp, whose upper bound would be -1 with no rows, below its lower bound.
    if (m_model.rowCount() == 0)
        return;
    // With 3 rows, Next on row 2 asks for 3 and stays at 2; Prior on row 0 asks for -1 and stays
    // at 0.
    const int clamped = std::clamp(row, 0, m_model.rowCount() - 1);
    // Keeps the current column. After a reset there is no current cell and its column is -1, which
    // becomes 0.
    m_grid->setCurrentIndex(m_model.index(clamped, std::max(0, m_grid->currentIndex().column())));
}

} // namespace ordexa::querybuilder
