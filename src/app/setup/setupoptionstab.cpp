// The "Opties" tab: the permanent PDF file, the settle time of job files and the two desktop
// integrations.
#include "app/desktop/autostart.h"
#include "app/desktop/filetypes.h"
#include "app/setup/failurereport.h"
#include "app/setup/setupcontrols.h"
#include "app/setup/setupdialog.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ordexa {

QWidget* TfrmSetup::createOptiesTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    lblPermantentPDF = named(new QLabel(QStringLiteral("Permanent PDF output bestand")), "lblPermantentPDF");
    // The caption sits in a label of its own in the left column, so the box has no text. The label
    // has to be hidden and shown along with it, as the Configure methods do.
    cbPDFpermantent = checkBox(QString(), false, "cbPDFpermantent");
    lblPermantentPDF->setBuddy(cbPDFpermantent);
    lblSettleTime =
        named(new QLabel(QStringLiteral("Wachttijd nieuwe bestanden (seconden)")), "lblSettleTime");
    edtSettleTime = named(new QDoubleSpinBox, "edtSettleTime");
    // Zero is allowed, and the upper limit of 3600 seconds is one hour. A number outside the range
    // is clamped: setting 4000 would give 3600.
    edtSettleTime->setRange(0, 3600);
    edtSettleTime->setDecimals(1);
    // One click on an arrow goes from 1.0 to 1.5, while typing can reach tenths such as 1.2.
    edtSettleTime->setSingleStep(0.5);
    // The value in effect when the store has none.
    edtSettleTime->setValue(1);
    edtSettleTime->setToolTip(QStringLiteral(
        "Zo lang blijft een nieuw bestand onveranderd voor het verwerkt wordt, waar niet te zien is "
        "dat het programma dat het schrijft klaar is (netwerkmappen)"));
    lblSettleTime->setBuddy(edtSettleTime);
    // The caption for Ordexa is only the starting text; ConfigurePdfMode replaces it.
    lblAutoExecute = named(new QLabel(QStringLiteral("AutoExecute Ordexa")), "lblAutoExecute");
    btnAutoExec = named(new QPushButton(QStringLiteral("Instellen")), "btnAutoExec");
    lblRegVerkenner = named(new QLabel(QStringLiteral("Rechter-muis klik uitbreiding in Windows Verkenner")),
                            "lblRegVerkenner");
    btnRegVerkenner = named(new QPushButton(QStringLiteral("Instellen")), "btnRegVerkenner");
    grid->addWidget(lblPermantentPDF, 0, 0);
    grid->addWidget(cbPDFpermantent, 0, 1);
    grid->addWidget(lblSettleTime, 1, 0);
    grid->addWidget(edtSettleTime, 1, 1);
    grid->addWidget(lblAutoExecute, 2, 0);
    grid->addWidget(btnAutoExec, 2, 1);
    grid->addWidget(lblRegVerkenner, 3, 0);
    grid->addWidget(btnRegVerkenner, 3, 1);
    // The empty row 4 takes the spare height and keeps the rows above together at the top.
    grid->setRowStretch(4, 1);
    connect(btnAutoExec, &QPushButton::clicked, this, &TfrmSetup::btnAutoExecClick);
    connect(btnRegVerkenner, &QPushButton::clicked, this, &TfrmSetup::btnRegVerkennerClick);
    return tab;
}

// The path is that of the running executable, so the entry belongs to the program in which the
// button was clicked. The message appears only when the action returned normally; after a failure
// the user sees just the error.
void TfrmSetup::btnAutoExecClick() {
    if (reportingFailures([] { desktop::writeAutostartEntry(QCoreApplication::applicationFilePath()); }))
        interaction().showMessage(QStringLiteral("Registry aanpassing uitgevoerd"));
}

// Takes effect at once and does not wait for OK, so Cancel does not undo it. The button is hidden
// in PDF mode.
void TfrmSetup::btnRegVerkennerClick() {
    if (reportingFailures([] { desktop::registerFileTypes(QCoreApplication::applicationFilePath()); }))
        interaction().showMessage(QStringLiteral("Registry keys toegevoegd"));
}

} // namespace ordexa
