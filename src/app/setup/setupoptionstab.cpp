// The "Opties" tab: the permanent PDF file and the two desktop integrations.
#include "app/desktop/autostart.h"
#include "app/desktop/filetypes.h"
#include "app/setup/failurereport.h"
#include "app/setup/setupcontrols.h"
#include "app/setup/setupdialog.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ordexa {

QWidget* TfrmSetup::createOptiesTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    lblPermantentPDF = named(new QLabel(QStringLiteral("Permanent PDF output bestand")), "lblPermantentPDF");
    cbPDFpermantent = checkBox(QString(), false, "cbPDFpermantent");
    lblPermantentPDF->setBuddy(cbPDFpermantent);
    lblAutoExecute = named(new QLabel(QStringLiteral("AutoExecute Ordexa")), "lblAutoExecute");
    btnAutoExec = named(new QPushButton(QStringLiteral("Instellen")), "btnAutoExec");
    lblRegVerkenner = named(new QLabel(QStringLiteral("Rechter-muis klik uitbreiding in Windows Verkenner")),
                            "lblRegVerkenner");
    btnRegVerkenner = named(new QPushButton(QStringLiteral("Instellen")), "btnRegVerkenner");
    grid->addWidget(lblPermantentPDF, 0, 0);
    grid->addWidget(cbPDFpermantent, 0, 1);
    grid->addWidget(lblAutoExecute, 1, 0);
    grid->addWidget(btnAutoExec, 1, 1);
    grid->addWidget(lblRegVerkenner, 2, 0);
    grid->addWidget(btnRegVerkenner, 2, 1);
    grid->setRowStretch(3, 1);
    connect(btnAutoExec, &QPushButton::clicked, this, &TfrmSetup::btnAutoExecClick);
    connect(btnRegVerkenner, &QPushButton::clicked, this, &TfrmSetup::btnRegVerkennerClick);
    return tab;
}

void TfrmSetup::btnAutoExecClick() {
    if (reportingFailures([] { desktop::writeAutostartEntry(QCoreApplication::applicationFilePath()); }))
        interaction().showMessage(QStringLiteral("Registry aanpassing uitgevoerd"));
}

void TfrmSetup::btnRegVerkennerClick() {
    if (reportingFailures([] { desktop::registerFileTypes(QCoreApplication::applicationFilePath()); }))
        interaction().showMessage(QStringLiteral("Registry keys toegevoegd"));
}

} // namespace ordexa
