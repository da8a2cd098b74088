/*
 * Lets the user edit a data set's persistent fields on a private copy of the list. Adding and
 * removing change the copy and then redraw the list widget from it; OK hands the copy back to the
 * data set, while Cancel drops it.
 */
#include "design/dataobjectdialogs/fieldseditor.h"

#include "runtime/dataobjects/kvndataset.h"
#include "support/interaction.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordexa::dataobjects {

// The data set is held by reference and must outlive the dialog.
FieldsEditor::FieldsEditor(TfrKVNDataset& dataset, QWidget* parent)
    : QDialog(parent), m_dataset(dataset), m_fields(dataset.persistentFields()),
      m_list(new QListWidget(this)) {
    setWindowTitle(dataset.name());
    auto* add = new QPushButton(QStringLiteral("&Add fields"), this);
    auto* remove = new QPushButton(QStringLiteral("&Remove"), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(add);
    layout->addWidget(remove);
    layout->addWidget(buttons);
    // Caught here because an exception must not travel out of a slot through Qt's event loop.
    connect(add, &QPushButton::clicked, this, [this] {
        try {
            addAvailableFields();
        } catch (const Exception& error) {
            interaction().showException(error);
        }
    });
    connect(remove, &QPushButton::clicked, this, &FieldsEditor::removeCurrent);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    rebuild();
}

void FieldsEditor::addAvailableFields() {
    for (const data::FieldDef& def : m_dataset.availableFields()) {
        // Names compare without case, so an existing "id" keeps "ID" from being added. The search
        // covers fields appended earlier in this loop too.
        const bool present = std::any_of(m_fields.begin(), m_fields.end(), [&](const PersistentField& field) {
            return field.name.compare(def.name, Qt::CaseInsensitive) == 0;
        });
        if (!present)
            m_fields.push_back({def.type, def.name, false, def.size, {}, {}, {}, {}});
    }
    rebuild();
}

void FieldsEditor::removeCurrent() {
    const int row = m_list->currentRow();
    // currentRow() is -1 when nothing is selected.
    if (row < 0 || row >= int(m_fields.size()))
        return;
    m_fields.erase(m_fields.begin() + row);
    rebuild();
}

// Keeps row i showing m_fields[i], which removeCurrent() relies on; call it after each change to
// the list.
void FieldsEditor::rebuild() {
    m_list->clear();
    for (const PersistentField& field : m_fields)
        m_list->addItem(field.lookup ? field.name + QStringLiteral(" (lookup ") + field.lookupDataset + u')'
                                     : field.name);
}

void FieldsEditor::accept() {
    m_dataset.setPersistentFields(m_fields);
    QDialog::accept();
}

} // namespace ordexa::dataobjects
