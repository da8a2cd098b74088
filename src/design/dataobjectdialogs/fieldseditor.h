#pragma once

#include "runtime/dataobjects/fieldlist.h"

#include <QDialog>

class QListWidget;

namespace ordexa::dataobjects {

class TfrKVNDataset;

// The persistent fields of a data object: add the data set's fields, remove some, reorder by
// removing and adding. OK stores the list (the object reopens when it was open).
class FieldsEditor : public QDialog {
    Q_OBJECT
public:
    explicit FieldsEditor(TfrKVNDataset& dataset, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // Appends the data set's fields that the list lacks.
    void addAvailableFields();
    void removeCurrent();
    void accept() override;

private:
    void rebuild();

    TfrKVNDataset& m_dataset;
    std::vector<PersistentField> m_fields;
    QListWidget* m_list;
};

} // namespace ordexa::dataobjects
