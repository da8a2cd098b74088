#pragma once

#include "runtime/dataobjects/fieldslink.h"

#include <QDialog>
#include <functional>

class QListWidget;
class QPushButton;

namespace ordexa::dataobjects {

class TfrKVNTable;

// Joins a detail table's fields with its master's fields, by position. OK sets the table's
// "MasterFields"; Cancel leaves it as it was.
class TfrKVNFieldsLinkForm : public QDialog {
    Q_OBJECT
public:
    TfrKVNFieldsLinkForm(TfrKVNTable& table, const QString& masterName, QStringList detailFields,
                         QStringList masterFields, QWidget* parent = nullptr);
    // Shows the dialog for `table` through `runModal` (which answers QDialog::Accepted or
    // Rejected); false without a master (then it does not open) or when it is cancelled.
    static bool edit(TfrKVNTable& table, const std::function<int(QDialog&)>& runModal,
                     QWidget* parent = nullptr);

    QListWidget* detailList() const { return m_detail; }
    QListWidget* masterList() const { return m_master; }
    QListWidget* joinedList() const { return m_joined; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* clearButton() const { return m_clear; }

    void accept() override;

private:
    void rebuild();
    void updateAdd();

    TfrKVNTable& m_table;
    FieldsLink m_link;
    QListWidget* m_detail;
    QListWidget* m_master;
    QListWidget* m_joined;
    QPushButton* m_add;
    QPushButton* m_clear;
};

} // namespace ordexa::dataobjects
