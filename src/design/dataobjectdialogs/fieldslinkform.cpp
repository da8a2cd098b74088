/*
 * Runs the dialog that pairs a detail table's fields with its master's. The pairs live in m_link,
 * and the three lists are only a view of it: Add and Clear change m_link, then rebuild() refills
 * the lists and updateAdd() decides whether Add is enabled. The table itself is untouched until
 * accept() writes the joined pairs back as text. edit() is the entry point that finds the master
 * and runs the form.
 */
#include "design/dataobjectdialogs/fieldslinkform.h"

#include "runtime/dataobjects/kvntable.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace ordexa::dataobjects {

namespace {

QListWidget* labelledList(QGridLayout* layout, int column, const QString& caption, QWidget* parent) {
    auto* list = new QListWidget(parent);
    auto* label = new QLabel(caption, parent);
    label->setBuddy(list);
    layout->addWidget(label, 0, column);
    layout->addWidget(list, 1, column);
    return list;
}

} // namespace

// The form keeps a reference to the table, so the table must outlive it. m_link starts from the
// table's present "MasterFields", so pairs joined earlier appear as soon as rebuild() runs at the
// end.
TfrKVNFieldsLinkForm::TfrKVNFieldsLinkForm(TfrKVNTable& table, const QString& masterName,
                                           QStringList detailFields, QStringList masterFields,
                                           QWidget* parent)
    : QDialog(parent), m_table(table), m_link(table.property(QStringLiteral("MasterFields")).toString(),
                                              std::move(detailFields), std::move(masterFields)) {
    setWindowTitle(table.property(QStringLiteral("TableName")).toString() + QStringLiteral(" -> ") +
                   masterName);
    auto* layout = new QGridLayout(this);
    m_detail = labelledList(layout, 0, QStringLiteral("&Detail fields"), this);
    m_master = labelledList(layout, 1, QStringLiteral("&Master fields"), this);
    m_joined = labelledList(layout, 2, QStringLiteral("&Joined fields"), this);
    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_clear = new QPushButton(QStringLiteral("&Clear"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_add, 2, 1);
    layout->addWidget(m_clear, 2, 2);
    layout->addWidget(buttons, 3, 0, 1, 3);

    // Moving the row back emits this signal again with row 0, which passes the test, so the
    // recursion ends there. A row of -1, as after clear(), also falls through to updateAdd().
    connect(m_detail, &QListWidget::currentRowChanged, this, [this](int row) {
        // Fields join in order: whatever is clicked, the first remaining detail field is the one.
        if (row > 0)
            m_detail->setCurrentRow(0);
        updateAdd();
    });
    connect(m_master, &QListWidget::currentRowChanged, this, [this] { updateAdd(); });
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (m_master->currentItem())
            m_link.add(m_master->currentItem()->text());
        rebuild();
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_link.clear();
        rebuild();
    });
    // accept is virtual, so connecting the base class's pointer still runs this form's override.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rebuild();
}

bool TfrKVNFieldsLinkForm::edit(TfrKVNTable& table, const std::function<int(QDialog&)>& runModal,
                                QWidget* parent) {
    const QString masterName = table.property(QStringLiteral("MasterSource")).toString();
    TfrKVNDataset* master = table.masterDataset();
    // An unset name and a name that leads to no data set are treated alike: there are no master
    // fields to offer.
    if (masterName.isEmpty() || !master)
        return false;
    TfrKVNFieldsLinkForm form(table, masterName, table.availableFieldNames(), master->availableFieldNames(),
                              parent);
    return runModal(form) == QDialog::Accepted;
}

void TfrKVNFieldsLinkForm::rebuild() {
    m_detail->clear();
    m_master->clear();
    m_joined->clear();
    const QStringList detail = m_link.remainingDetailFields();
    m_detail->addItems(detail);
    // Row 0 keeps the normal colour as the next field to join; the rows from 1 on are drawn dark
    // because they can't be picked yet.
    for (int i = 1; i < m_detail->count(); ++i)
        m_detail->item(i)->setForeground(QApplication::palette().color(QPalette::Dark));
    m_master->addItems(m_link.remainingMasterFields());
    for (const auto& pair : m_link.joined())
        m_joined->addItem(pair.detail + QStringLiteral(" -> ") + pair.master);
    // The refilled lists have no current row at this point, so Add must be judged again with empty
    // names.
    updateAdd();
}

void TfrKVNFieldsLinkForm::updateAdd() {
    const QString master = m_master->currentItem() ? m_master->currentItem()->text() : QString();
    const QString detail = m_detail->currentItem() ? m_detail->currentItem()->text() : QString();
    m_add->setEnabled(m_link.canAdd(master, detail));
}

// Only the accepting path comes here, which is why Cancel needs no undo.
void TfrKVNFieldsLinkForm::accept() {
    m_table.setProperty(QStringLiteral("MasterFields"), m_link.masterFields());
    QDialog::accept();
}

} // namespace ordexa::dataobjects
