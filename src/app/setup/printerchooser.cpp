/*
 * Shows a modal list of printer names and returns the chosen row, with a double click counting as
 * OK.
 */
#include "app/setup/printerchooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>

namespace ordexa {

int choosePrinter(QWidget* parent, const QStringList& names, int current) {
    // The dialog lives on the stack and owns the list and buttons, so they go with it on return.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("dlgPrinter"));
    dialog.setWindowTitle(QStringLiteral("Printer"));
    auto* list = new QListWidget(&dialog);
    list->addItems(names);
    list->setCurrentRow(current);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    // Still -1 when no row is marked, so OK without a choice reads as a cancel to the caller.
    return list->currentRow();
}

} // namespace ordexa
