/*
 * Offers a list of table names and hands back the chosen one through tableName(), which the caller
 * reads after the dialog was accepted. OK and a double click both accept.
 */
#include "design/dataobjectdialogs/tablenamedialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace ordexa::dataobjects {

TableNameDialog::TableNameDialog(const QStringList& tables, const QString& current, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setWindowTitle(QStringLiteral("TableName"));
    m_list->addItems(tables);
    // MatchFixedString ignores case, so a current value of "orders" selects "Orders". Without a
    // match nothing is selected and tableName() stays empty until the user picks a row.
    const auto found = m_list->findItems(current, Qt::MatchFixedString);
    m_list->setCurrentItem(found.isEmpty() ? nullptr : found.front());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
}

QString TableNameDialog::tableName() const {
    return m_list->currentItem() ? m_list->currentItem()->text() : QString();
}

} // namespace ordexa::dataobjects
