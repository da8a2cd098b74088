// The tabs of plain settings: Algemeen, KVT (tekst) bestanden, KVC (xml) bestanden and Email.
#include "app/setup/setupcontrols.h"
#include "app/setup/setupdialog.h"
#include "config/widgets/buttonedit.h"
#include "config/widgets/directoryedit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

namespace ordexa {

namespace {

const QString kOemHint =
    QStringLiteral("Aanklikken indien de tekst in de OEM (MSDOS) karakterset aangemaakt werd");
const QString kAddressHint = QStringLiteral("Gebruik deze vorm: \"Jan Jansen\"<jan.jansen@voorbeeld.nl>");

} // namespace

// edtPath, made here, is one of the three folders SettingsValid() checks, so an empty Import Path
// keeps the dialog from closing.
QWidget* TfrmSetup::createAlgemeenTab() {
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("Import Path"), edtPath = named(new DirectoryEdit, "edtPath"));
    // Checked by default, so errors are shown until the user turns them off.
    form->addRow(cbToonFoutmeldingen =
                     checkBox(QStringLiteral("Toon Foutmeldingen"), true, "cbToonFoutmeldingen"));
    return tab;
}

QWidget* TfrmSetup::createKvtTab() {
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    edtPica = named(new QSpinBox, "edtPica");
    // Values outside 0 to 30 are clamped, so a 40 would become 30.
    edtPica->setRange(0, 30);
    edtPica->setValue(11);
    form->addRow(QStringLiteral("Pica Size"), edtPica);
    // printerField() also connects the button to the printer chooser, which a plain ButtonEdit
    // would lack.
    form->addRow(QStringLiteral("Printer"), edtPrinter = printerField("edtPrinter"));
    cbKVTisOEM = checkBox(QString(), true, "cbKVTisOEM");
    cbKVTisOEM->setToolTip(kOemHint);
    form->addRow(QStringLiteral("Char. Set: OEM"), cbKVTisOEM);
    form->addRow(cb2PagesPerBlad = checkBox(QStringLiteral("2 Paginas per blad"), false, "cb2PagesPerBlad"));
    cbDuplex = named(new QComboBox, "cbDuplex");
    // The order matters: values() passes on the position, not the text. Enkelzijdig is 0, the two
    // Dubbelzijdig entries are 1 and 2, and the empty one is 3. Inserting an entry in between
    // would shift the meaning of those after it.
    cbDuplex->addItems({QStringLiteral("Enkelzijdig"), QStringLiteral("Dubbelzijdig  Verticaal"),
                        QStringLiteral("Dubbelzijdig  Horizontaal"), QString()});
    // Adding items to an empty combo box selects the first one. Resetting to -1 keeps "nothing
    // chosen" apart from Enkelzijdig, which is 0.
    cbDuplex->setCurrentIndex(-1);
    form->addRow(QStringLiteral("Dubbelzijdig"), cbDuplex);
    return tab;
}

QWidget* TfrmSetup::createKvcTab() {
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    // Separate from cbKVTisOEM: each of the two boxes has its own key in the store and its own
    // field in SetupValues.
    form->addRow(QStringLiteral("Char. Set: OEM"), cbKVCisOEM = checkBox(QString(), true, "cbKVCisOEM"));
    return tab;
}

QWidget* TfrmSetup::createEmailTab() {
    auto* tab = new QWidget;
    auto* form = new QFormLayout(tab);
    form->addRow(QStringLiteral("SMTP Mailserver"), edtMailHost = named(new QLineEdit, "edtMailHost"));
    form->addRow(QStringLiteral("FROM"), edtMailFrom = named(new QLineEdit, "edtMailFrom"));
    form->addRow(QStringLiteral("CC"), edtMailCC = named(new QLineEdit, "edtMailCC"));
    // The hint only describes the form of an address; the field accepts any text.
    edtMailFrom->setToolTip(kAddressHint);
    edtMailCC->setToolTip(kAddressHint);
    return tab;
}

} // namespace ordexa
