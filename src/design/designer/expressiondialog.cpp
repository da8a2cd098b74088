#include "design/designer/expressiondialog.h"

#include "engine/expressions/expression.h"
#include "engine/model/report.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ordexa::designer {

ExpressionDialog::ExpressionDialog(const engine::Report& report, const QString& expression, QWidget* parent)
    : QDialog(parent), m_expression(new QLineEdit(expression, this)), m_sources(new QTreeWidget(this)) {
    setWindowTitle(QStringLiteral("Expression"));
    resize(460, 420);
    m_sources->setHeaderLabels({QStringLiteral("Insert"), QStringLiteral("")});
    m_sources->setColumnCount(2);
    m_sources->setColumnWidth(0, 200);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_sources, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString text = item->data(0, Qt::UserRole).toString();
        if (!text.isEmpty())
            insert(text);
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Expression:"), this));
    layout->addWidget(m_expression);
    layout->addWidget(new QLabel(QStringLiteral("Double-click to insert:"), this));
    layout->addWidget(m_sources, 1);
    layout->addWidget(buttons);
    fillSources(report);
}

QString ExpressionDialog::expression() const {
    return m_expression->text();
}

void ExpressionDialog::insert(const QString& text) {
    m_expression->insert(text);
    m_expression->setFocus();
}

void ExpressionDialog::fillSources(const engine::Report& report) {
    const auto group = [this](const QString& title) {
        auto* item = new QTreeWidgetItem(m_sources, {title});
        item->setFlags(Qt::ItemIsEnabled);
        return item;
    };
    const auto entry = [](QTreeWidgetItem* parent, const QString& shown, const QString& inserted,
                          const QString& note = QString()) {
        auto* item = new QTreeWidgetItem(parent, {shown, note});
        item->setData(0, Qt::UserRole, inserted);
        item->setToolTip(0, note.isEmpty() ? inserted : note);
    };
    QTreeWidgetItem* data = group(QStringLiteral("Data sets"));
    for (const QString& name : report.datasetNames()) {
        auto* set = new QTreeWidgetItem(data, {name});
        set->setFlags(Qt::ItemIsEnabled);
        if (const data::Dataset* dataset = report.findDataset(name))
            for (int i = 0; i < dataset->fieldCount(); ++i) {
                const QString field = dataset->fieldDef(i).name;
                entry(set, field, QStringLiteral("%1.\"%2\"").arg(name, field));
            }
    }
    QTreeWidgetItem* variables = group(QStringLiteral("Variables"));
    for (const auto& variable : report.dictionary().variables())
        entry(variables, variable.name, variable.name, variable.expression);
    QTreeWidgetItem* system = group(QStringLiteral("Report values"));
    for (const char* name : {"PAGE#", "TOTALPAGES", "LINE#", "DATE", "TIME"})
        entry(system, QString::fromLatin1(name), QString::fromLatin1(name));
    QTreeWidgetItem* functions = group(QStringLiteral("Functions"));
    QHash<QString, QTreeWidgetItem*> categories;
    for (const auto& function : engine::registeredFunctions()) {
        QTreeWidgetItem*& category = categories[function.category];
        if (!category) {
            category = new QTreeWidgetItem(functions, {function.category});
            category->setFlags(Qt::ItemIsEnabled);
        }
        entry(category, function.name, function.name + QStringLiteral("()"), function.help);
    }
    data->setExpanded(true);
}

} // namespace ordexa::designer
