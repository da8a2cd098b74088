// The "KVX (xml) bestanden" tab: the folders of layout jobs and the printers they may name.
#include "app/setup/failurereport.h"
#include "app/setup/printerchooser.h"
#include "app/setup/setupcontrols.h"
#include "app/setup/setupdialog.h"
#include "config/widgets/buttonedit.h"
#include "config/widgets/directoryedit.h"
#include "printing/printersystem.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>

namespace ordexa {

// The controls are made without a parent; adding them to the form makes them children of the tab,
// which deletes them with itself.
QWidget* TfrmSetup::createKvxTab() {
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Layout Path"), edtLayoutPath = named(new DirectoryEdit, "edtLayoutPath"));
    form->addRow(QStringLiteral("Archief Path"), edtArchiefPath = named(new DirectoryEdit, "edtArchiefPath"));
    form->addRow(QStringLiteral("PDF path"), edtPDFpath = named(new DirectoryEdit, "edtPDFpath"));
    form->addRow(QStringLiteral("Job info path"),
                 edtJobInfoPath = named(new DirectoryEdit, "edtJobInfoPath"));
    form->addRow(cbNietPrintenIndienExportToPDF =
                     checkBox(QStringLiteral("Niet afdrukken indien Export naar PDF"), false,
                              "cbNietPrintenIndienExportToPDF"));
    form->addRow(cbSaveJobInfo = checkBox(QStringLiteral("Save Job info. (tbv: extra verwerking)"), false,
                                          "cbSaveJobInfo"));
    // createPrintersGroup fills in the printer fields as well, so they exist once this row is
    // added.
    form->addRow(gbPrinters = createPrintersGroup());
    return tab;
}

QGroupBox* TfrmSetup::createPrintersGroup() {
    auto* group = named(new QGroupBox(QStringLiteral("Printers")), "gbPrinters");
    auto* form = new QFormLayout(group);
    cbUseDefaultPrinter =
        checkBox(QStringLiteral("Gebruik enkel de Default printer"), false, "cbUseDefaultPrinter");
    // Connected after checkBox() has set the default, so the slot cannot run while the printer
    // fields below are still unset.
    connect(cbUseDefaultPrinter, &QCheckBox::toggled, this, &TfrmSetup::applyDefaultPrinterRule);
    form->addRow(cbUseDefaultPrinter);
    form->addRow(QStringLiteral("Default"), edtPrinterDefault = printerField("edtPrinterDefault"));
    form->addRow(QStringLiteral("1"), edtPrinter1 = printerField("edtPrinter1"));
    form->addRow(QStringLiteral("2"), edtPrinter2 = printerField("edtPrinter2"));
    form->addRow(QStringLiteral("3"), edtPrinter3 = printerField("edtPrinter3"));
    form->addRow(QStringLiteral("4"), edtPrinter4 = printerField("edtPrinter4"));
    return group;
}

// Shared by the five fields of this tab and by edtPrinter on the KVT tab, so all of them open the
// same chooser.
ButtonEdit* TfrmSetup::printerField(const char* name) {
    auto* field = named(new ButtonEdit, name);
    // The lambda captures the field itself, which tells choosePrinterFor where to put the name.
    connect(field, &ButtonEdit::ButtonClicked, this, [this, field] { choosePrinterFor(field); });
    return field;
}

void TfrmSetup::choosePrinterFor(ButtonEdit* field) {
    // Without a printer system the button does nothing; a name can still be typed unless the field
    // is disabled.
    if (!m_printers)
        return;
    reportingFailures([this, field] {
        // The names are fetched once per click, and the position that comes back is used on that
        // same list.
        const QStringList names = m_printers->printerNames();
        const int chosen = choosePrinter(this, names, m_printers->currentIndex());
        // Leaving the lambda here counts as success: a cancel changes neither the field nor the
        // current printer, and no message appears.
        if (chosen < 0)
            return;
        field->setText(names[chosen]);
        // The choice also becomes the current printer, so the next chooser opens on it. With names
        // A, B and C, choosing C for field 1 makes field 2 start at row 2. The name is set first
        // and stays in the field if this call throws.
        m_printers->setCurrentIndex(chosen);
    });
}

// A box checked by the store's Load counts as a click too, so the fields follow it.
void TfrmSetup::applyDefaultPrinterRule() {
    const bool enabled = !cbUseDefaultPrinter->isChecked();
    // edtPrinter on the KVT tab is left out, so the rule does not affect it. Disabled fields keep
    // their text, and values() still returns it.
    for (ButtonEdit* field : {edtPrinterDefault, edtPrinter1, edtPrinter2, edtPrinter3, edtPrinter4})
        field->setEnabled(enabled);
}

} // namespace ordexa
