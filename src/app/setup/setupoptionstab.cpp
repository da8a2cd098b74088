// The "Opties" tab: the permanent PDF file, PDF/A for archives, the settle time of job files, how
// the machines that share the import folder tell each other apart, how long a layout's database
// may take, and the two desktop integrations.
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
#include <QLineEdit>
#include <QPushButton>
#include <QSysInfo>

namespace ordexa {

namespace {

// Builds a spin box for a time in seconds with one decimal, so values are rounded to 0.1. The
// range has to be set before the value: a QDoubleSpinBox clamps a value to its current range,
// which ends at 99.99 by default, so a larger starting value would be cut off.
QDoubleSpinBox* seconds(const char* name, double minimum, double maximum, double value) {
    auto* box = named(new QDoubleSpinBox, name);
    box->setRange(minimum, maximum);
    box->setDecimals(1);
    box->setValue(value);
    return box;
}

// A database timeout ("edt" + name, from 0: no limit) with its label ("lbl" + name).
QDoubleSpinBox* timeout(QLabel*& label, const char* name, const QString& caption, double maximum,
                        double value, const QString& hint) {
    // The caller's label pointer comes in by reference and is filled in here, while the box is
    // returned. For the name "ConnectTimeout" the controls become "lblConnectTimeout" and
    // "edtConnectTimeout". The joined QByteArray lives until the end of the statement, so its
    // constData() must not be kept for later.
    label = named(new QLabel(caption), (QByteArray("lbl") + name).constData());
    auto* box = seconds((QByteArray("edt") + name).constData(), 0, maximum, value);
    box->setToolTip(hint);
    label->setBuddy(box);
    return box;
}

} // namespace

// The controls are made without naming a parent; addWidget() further down hands them to the tab,
// because the grid is the tab's layout. A control left out of the grid would not become part of
// the tab. The member pointers are set here, so nothing may use them before this has run.
QWidget* TfrmSetup::createOptiesTab() {
    auto* tab = new QWidget;
    auto* grid = new QGridLayout(tab);
    lblPermantentPDF = named(new QLabel(QStringLiteral("Permanent PDF output bestand")), "lblPermantentPDF");
    // The check boxes on this tab get an empty text because their captions stand in the first
    // column; setBuddy() links the two.
    cbPDFpermantent = checkBox(QString(), false, "cbPDFpermantent");
    lblPermantentPDF->setBuddy(cbPDFpermantent);
    lblPdfA = named(new QLabel(QStringLiteral("PDF/A-2b voor het archief")), "lblPdfA");
    cbPdfA = checkBox(QString(), false, "cbPdfA");
    cbPdfA->setToolTip(QStringLiteral("De PDF van een opdracht als PDF/A-2b: alle lettertypen ingesloten, "
                                      "sRGB-kleurprofiel, geen transparantie"));
    lblPdfA->setBuddy(cbPdfA);
    lblSettleTime =
        named(new QLabel(QStringLiteral("Wachttijd nieuwe bestanden (seconden)")), "lblSettleTime");
    // Differs from the boxes that seconds() makes in its step of 0.5: from the starting value 1
    // the arrows lead to 1.5 or 0.5.
    edtSettleTime = named(new QDoubleSpinBox, "edtSettleTime");
    edtSettleTime->setRange(0, 3600);
    edtSettleTime->setDecimals(1);
    edtSettleTime->setSingleStep(0.5);
    edtSettleTime->setValue(1);
    edtSettleTime->setToolTip(QStringLiteral(
        "Zo lang blijft een nieuw bestand onveranderd voor het verwerkt wordt, waar niet te zien is "
        "dat het programma dat het schrijft klaar is (netwerkmappen)"));
    lblSettleTime->setBuddy(edtSettleTime);
    lblNodeName = named(new QLabel(QStringLiteral("Naam van deze machine")), "lblNodeName");
    edtNodeName = named(new QLineEdit, "edtNodeName");
    // The placeholder shows only while the field is empty, and text() stays empty then, so the
    // host name is not mistaken for a name the user typed.
    edtNodeName->setPlaceholderText(QSysInfo::machineHostName());
    edtNodeName->setToolTip(QStringLiteral("Zo heet deze machine bij de andere machines die dezelfde "
                                           "importmap verwerken; leeg: de naam van de host"));
    lblNodeName->setBuddy(edtNodeName);
    lblClaimByHeartbeat =
        named(new QLabel(QStringLiteral("Machines herkennen aan hun hartslag")), "lblClaimByHeartbeat");
    cbClaimByHeartbeat = checkBox(QString(), false, "cbClaimByHeartbeat");
    cbClaimByHeartbeat->setToolTip(QStringLiteral(
        "Aan als de netwerkmap geen betrouwbare locks kent (sommige SMB- en FUSE-mappen): een machine "
        "geldt dan als weg wanneer haar hartslag langer uitblijft dan de lease"));
    lblClaimByHeartbeat->setBuddy(cbClaimByHeartbeat);
    lblHeartbeat = named(new QLabel(QStringLiteral("Hartslag (seconden)")), "lblHeartbeat");
    edtHeartbeat = seconds("edtHeartbeat", 1, 300, 5);
    lblHeartbeat->setBuddy(edtHeartbeat);
    lblHeartbeatLease =
        named(new QLabel(QStringLiteral("Lease van de hartslag (seconden)")), "lblHeartbeatLease");
    // With the starting values, 30 / 5 = 6 heartbeats fit in one lease, so a single late one does
    // not make a machine count as gone. Keep the lease well above the heartbeat when changing
    // either.
    edtHeartbeatLease = seconds("edtHeartbeatLease", 5, 3600, 30);
    lblHeartbeatLease->setBuddy(edtHeartbeatLease);
    edtConnectTimeout = timeout(lblConnectTimeout, "ConnectTimeout",
                                QStringLiteral("Wachttijd verbinding database (seconden)"), 3600, 10,
                                QStringLiteral("Zo lang mag het verbinden met de database van een layout "
                                               "duren; 0: zonder limiet"));
    // The maximum is 24 * 3600 = 86400 seconds, one day, against one hour for connecting.
    edtStatementTimeout =
        timeout(lblStatementTimeout, "StatementTimeout",
                QStringLiteral("Wachttijd query database (seconden)"), 86400, 60,
                QStringLiteral("Zo lang mag een query van een layout met het lezen van zijn "
                               "rijen duren; 0: zonder limiet"));
    lblAutoExecute = named(new QLabel(QStringLiteral("AutoExecute Ordexa")), "lblAutoExecute");
    btnAutoExec = named(new QPushButton(QStringLiteral("Instellen")), "btnAutoExec");
    lblRegVerkenner = named(new QLabel(QStringLiteral("Rechter-muis klik uitbreiding in Windows Verkenner")),
                            "lblRegVerkenner");
    btnRegVerkenner = named(new QPushButton(QStringLiteral("Instellen")), "btnRegVerkenner");
    grid->addWidget(lblPermantentPDF, 0, 0);
    grid->addWidget(cbPDFpermantent, 0, 1);
    grid->addWidget(lblPdfA, 1, 0);
    grid->addWidget(cbPdfA, 1, 1);
    grid->addWidget(lblSettleTime, 2, 0);
    grid->addWidget(edtSettleTime, 2, 1);
    grid->addWidget(lblNodeName, 3, 0);
    grid->addWidget(edtNodeName, 3, 1);
    grid->addWidget(lblClaimByHeartbeat, 4, 0);
    grid->addWidget(cbClaimByHeartbeat, 4, 1);
    grid->addWidget(lblHeartbeat, 5, 0);
    grid->addWidget(edtHeartbeat, 5, 1);
    grid->addWidget(lblHeartbeatLease, 6, 0);
    grid->addWidget(edtHeartbeatLease, 6, 1);
    grid->addWidget(lblConnectTimeout, 7, 0);
    grid->addWidget(edtConnectTimeout, 7, 1);
    grid->addWidget(lblStatementTimeout, 8, 0);
    grid->addWidget(edtStatementTimeout, 8, 1);
    grid->addWidget(lblAutoExecute, 9, 0);
    grid->addWidget(btnAutoExec, 9, 1);
    grid->addWidget(lblRegVerkenner, 10, 0);
    grid->addWidget(btnRegVerkenner, 10, 1);
    // Row 11 is the first empty row and takes the spare height, so that rows 0 to 10 stay together
    // at the top. Adding a row means moving this number along.
    grid->setRowStretch(11, 1);
    connect(btnAutoExec, &QPushButton::clicked, this, &TfrmSetup::btnAutoExecClick);
    connect(btnRegVerkenner, &QPushButton::clicked, this, &TfrmSetup::btnRegVerkennerClick);
    return tab;
}

// Takes effect at the click, without waiting for OK. The entry is written with the path of the
// program running now, and the message appears only when reportingFailures() returns true.
void TfrmSetup::btnAutoExecClick() {
    if (reportingFailures([] { desktop::writeAutostartEntry(QCoreApplication::applicationFilePath()); }))
        interaction().showMessage(QStringLiteral("Registry aanpassing uitgevoerd"));
}

void TfrmSetup::btnRegVerkennerClick() {
    if (reportingFailures([] { desktop::registerFileTypes(QCoreApplication::applicationFilePath()); }))
        interaction().showMessage(QStringLiteral("Registry keys toegevoegd"));
}

} // namespace ordexa
