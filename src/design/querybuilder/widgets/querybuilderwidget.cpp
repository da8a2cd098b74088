/*
 * Lays out the visual query builder around one query design and wires the controls its child
 * widgets leave open. The diagram and the three grids each get the same design, so they meet
 * through it and not through this widget. The Distinct box is kept in step here, in both
 * directions: a click writes to the design, and the design's change signal writes back to the box.
 */
#include "design/querybuilder/widgets/querybuilderwidget.h"

#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/widgets/columnsgrid.h"
#include "design/querybuilder/widgets/conditionsgrid.h"
#include "design/querybuilder/widgets/querydiagram.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ordexa::querybuilder {

namespace {

// A conditions grid with its buttons that add and remove rows.
QWidget* conditionsPage(ConditionsGrid* grid, const QString& what) {
    // The page has no parent until addTab takes it; its layout makes the grid and the buttons
    // children of the page.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(grid);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add ") + what);
    auto* remove = new QPushButton(QStringLiteral("Remove ") + what);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    layout->addLayout(buttons);
    QObject::connect(add, &QPushButton::clicked, grid, &ConditionsGrid::addRow);
    QObject::connect(remove, &QPushButton::clicked, grid, &ConditionsGrid::removeCurrentRow);
    return page;
}

} // namespace

// The lambdas below hold `design` by reference, so it must outlive this widget.
QueryBuilderWidget::QueryBuilderWidget(QueryDesign& design, QWidget* parent)
    : QWidget(parent), m_diagram(new QueryDiagram(design)), m_columns(new ColumnsGrid(design)),
      m_conditions(new ConditionsGrid(design)), m_having(new ConditionsGrid(design, ConditionClause::Having)),
      m_distinct(new QCheckBox(QStringLiteral("Distinct rows"))), m_grids(new QTabWidget) {
    auto* columnsPage = new QWidget;
    auto* columnsLayout = new QVBoxLayout(columnsPage);
    columnsLayout->setContentsMargins(4, 4, 4, 4);
    columnsLayout->addWidget(m_columns);
    columnsLayout->addWidget(m_distinct);

    m_grids->addTab(columnsPage, QStringLiteral("Columns"));
    m_grids->addTab(conditionsPage(m_conditions, QStringLiteral("condition")), QStringLiteral("Conditions"));
    m_grids->addTab(conditionsPage(m_having, QStringLiteral("group condition")), QStringLiteral("Having"));

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(m_diagram);
    splitter->addWidget(m_grids);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    // The setChecked below emits toggled too when it alters the box. The model already holds that
    // value by then, so the comparison stops it from being written to the design again.
    connect(m_distinct, &QCheckBox::toggled, this, [&design](bool on) {
        if (on != design.model().distinct)
            design.setDistinct(on);
    });
    connect(&design, &QueryDesign::changed, this,
            [this, &design] { m_distinct->setChecked(design.model().distinct); });
}

} // namespace ordexa::querybuilder
