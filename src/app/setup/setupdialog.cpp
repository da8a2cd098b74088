/*
 * Shows the settings in tabs and ties their controls to a settings store through one saver object.
 * The constructor builds the tabs, then the saver, then loads the stored values into the controls;
 * a run mode's Configure method afterwards hides what that mode does not use. The controls
 * themselves are the live settings: values() and SettingsValid() read them directly, so text typed
 * but not yet saved counts. OK saves and Cancel reloads, but both end in done(), which closes the
 * dialog only while the required folders are valid.
 */
#include "app/setup/setupdialog.h"

#include "app/core/shellsettings.h"
#include "app/setup/failurereport.h"
#include "app/setup/setupcontrols.h"
#include "config/parsaver.h"
#include "config/widgets/buttonedit.h"
#include "config/widgets/directoryedit.h"
#include "config/widgets/widgetbindings.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ordexa {

TfrmSetup::TfrmSetup(printing::PrinterSystem* printers, QWidget* parent)
    : QDialog(parent), m_printers(printers) {
    registerWidgetBindings();
    setObjectName(QStringLiteral("frmSetup"));
    setWindowTitle(QStringLiteral("Setup"));

    pcSetup = named(new QTabWidget(this), "pcSetup");
    pcSetup->addTab(tsAlgemeen = createAlgemeenTab(), QStringLiteral("Algemeen"));
    pcSetup->addTab(tsKVT = createKvtTab(), QStringLiteral("KVT (tekst) bestanden"));
    pcSetup->addTab(tsKVX = createKvxTab(), QStringLiteral("KVX (xml) bestanden"));
    pcSetup->addTab(tsKVC = createKvcTab(), QStringLiteral("KVC (xml) bestanden"));
    pcSetup->addTab(tsOpties = createOptiesTab(), QStringLiteral("Opties"));
    pcSetup->addTab(tsEmail = createEmailTab(), QStringLiteral("Email"));
    pcSetup->addTab(tsPrinterbak = createPrinterbakTab(), QStringLiteral("ID Printerlade"));

    btnOk = named(new QPushButton(QStringLiteral("OK"), this), "btnOk");
    btnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "btnCancel");
    btnOk->setDefault(true);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(btnOk, QDialogButtonBox::AcceptRole);
    buttons->addButton(btnCancel, QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmSetup::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmSetup::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcSetup);
    layout->addWidget(buttons);

    // Every tab's caption in view: without scroll buttons the tab bar asks for its full width,
    // which the layout gives the dialog as its minimum.
    pcSetup->setUsesScrollButtons(false);
    resize(660, 460);

    // The tabs must exist by now: the saver finds controls by object name, and Load puts the
    // stored values over the defaults the tabs were built with.
    createSaver();
    zrParSaver1->Load();
    pcSetup->setCurrentWidget(tsAlgemeen);
    applyDefaultPrinterRule();
}

void TfrmSetup::createSaver() {
    zrParSaver1 = named(new TzrParSaver(this), "zrParSaver1");
    zrParSaver1->SetCompany(QStringLiteral("Korvane"));
    zrParSaver1->SetFileName(QStringLiteral("Ordexa"));
    zrParSaver1->SetUseRegistry(true);
    zrParSaver1->SetRoot(TzrRegRootType::CURRENT_USER);
    // Each entry reads control name=section|value name. The left side must equal the name given to
    // the control through named(), and the right side is what existing stores hold, so respelling
    // either cuts a setting off from its stored value. The folder entries must also agree with
    // kStoredFolders in storeshellsettings.cpp, which the headless service writes:
    // "edtPath=Setup|ImportPath" here is section "Setup", value "ImportPath_TEXT" there.
    zrParSaver1->SetComps({
        QStringLiteral("edtPath=Setup|ImportPath"),
        QStringLiteral("cbToonFoutmeldingen=Setup|ToonFoutmeldingen"),
        QStringLiteral("edtPica=Text|PicaSize"),
        QStringLiteral("edtPrinter=Setup|printer"),
        QStringLiteral("cbKVTisOEM=KVT|OEM"),
        QStringLiteral("cb2PagesPerBlad=Text|2PagesPerBlad"),
        QStringLiteral("cbDuplex=KVT|Duplex"),
        QStringLiteral("edtLayoutPath=kvx|LayoutPath"),
        QStringLiteral("edtArchiefPath=kvx|ArchiefPath"),
        QStringLiteral("edtPDFpath=kvx|PdfPath"),
        QStringLiteral("edtJobInfoPath=KVX|JobInfoPath"),
        QStringLiteral("cbNietPrintenIndienExportToPDF=KVX|NietAfdrukkenBijExportNaarPDF"),
        QStringLiteral("cbSaveJobInfo=KVX|SaveJobInfol"),
        QStringLiteral("cbUseDefaultPrinter=KVX|UseDefaultPrinter"),
        QStringLiteral("edtPrinterDefault=KVX|Printer5"),
        QStringLiteral("edtPrinter1=KVX|Printer1"),
        QStringLiteral("edtPrinter2=KVX|Printer2"),
        QStringLiteral("edtPrinter3=KVX|Printer3"),
        QStringLiteral("edtPrinter4=KVX|Printer4"),
        QStringLiteral("cbKVCisOEM=KVC|OEM"),
        QStringLiteral("cbPDFpermantent=Setup|PermantentPDFoutput"),
        QStringLiteral("cbPdfA=Setup|PdfA"),
        QStringLiteral("edtSettleTime=Setup|SettleTime"),
        QStringLiteral("edtNodeName=Setup|NodeName"),
        QStringLiteral("cbClaimByHeartbeat=Setup|ClaimByHeartbeat"),
        QStringLiteral("edtHeartbeat=Setup|Heartbeat"),
        QStringLiteral("edtHeartbeatLease=Setup|HeartbeatLease"),
        QStringLiteral("edtConnectTimeout=Database|ConnectTimeout"),
        QStringLiteral("edtStatementTimeout=Database|StatementTimeout"),
        QStringLiteral("edtMailHost=Mail|Host"),
        QStringLiteral("edtMailFrom=Mail|From"),
        QStringLiteral("edtMailCC=Mail|CC"),
        QStringLiteral("cbPrinter=KVX|UseDefaultPrinter"),
    });
}

// Checks the texts now in the fields, not the stored ones. The PDF and job info folders are left
// out, so a missing one does not keep the dialog open.
bool TfrmSetup::SettingsValid() const {
    return app::foldersValid(edtPath->text(), edtLayoutPath->text(), edtArchiefPath->text());
}

// Hiding a tab leaves its controls alive, so values() still reads the mail settings from the
// invisible Email tab.
void TfrmSetup::ConfigureFormsMode() {
    pcSetup->setTabVisible(pcSetup->indexOf(tsEmail), false);
    lblPermantentPDF->hide();
    cbPDFpermantent->hide();
}

void TfrmSetup::ConfigurePdfMode() {
    pcSetup->setTabVisible(pcSetup->indexOf(tsEmail), false);
    pcSetup->setTabVisible(pcSetup->indexOf(tsKVT), false);
    gbPrinters->hide();
    zrParSaver1->SetFileName(QStringLiteral("Lumexa"));
    // The constructor has already loaded the Ordexa store, so the file name must change before
    // this second load. A value the Lumexa store lacks keeps what the control held, here the
    // Ordexa value. From now on OK saves to the Lumexa store and Cancel reloads from it.
    zrParSaver1->Load();
    lblAutoExecute->setText(QStringLiteral("AutoExecute Lumexa"));
    btnRegVerkenner->hide();
    lblRegVerkenner->hide();
    lblPermantentPDF->show();
    cbPDFpermantent->show();
}

// A snapshot by value: later edits in the dialog do not reach it, so a caller that wants current
// settings has to call again.
SetupValues TfrmSetup::values() const {
    SetupValues v;
    v.importPath = edtPath->text();
    v.toonFoutmeldingen = cbToonFoutmeldingen->isChecked();
    v.settleTime = edtSettleTime->value();
    v.nodeName = edtNodeName->text();
    v.claimByHeartbeat = cbClaimByHeartbeat->isChecked();
    v.heartbeatSeconds = edtHeartbeat->value();
    v.heartbeatLeaseSeconds = edtHeartbeatLease->value();
    v.picaSize = edtPica->value();
    v.kvtPrinter = edtPrinter->text();
    v.kvtIsOem = cbKVTisOEM->isChecked();
    v.twoPagesPerBlad = cb2PagesPerBlad->isChecked();
    v.duplexIndex = cbDuplex->currentIndex();
    v.layoutPath = edtLayoutPath->text();
    v.archiefPath = edtArchiefPath->text();
    v.pdfPath = edtPDFpath->text();
    v.jobInfoPath = edtJobInfoPath->text();
    v.nietAfdrukkenBijExportNaarPdf = cbNietPrintenIndienExportToPDF->isChecked();
    v.saveJobInfo = cbSaveJobInfo->isChecked();
    v.useDefaultPrinter = cbUseDefaultPrinter->isChecked();
    v.printerDefault = edtPrinterDefault->text();
    // The array order fixes the numbering: edtPrinter1 fills v.printers[0] and edtPrinter4 fills
    // v.printers[3]. The default printer has its own field and is not part of this list.
    const ButtonEdit* printers[] = {edtPrinter1, edtPrinter2, edtPrinter3, edtPrinter4};
    for (int i = 0; i < 4; ++i)
        v.printers[i] = printers[i]->text();
    v.kvcIsOem = cbKVCisOEM->isChecked();
    v.pdfPermanent = cbPDFpermantent->isChecked();
    v.pdfArchival = cbPdfA->isChecked();
    v.mailHost = edtMailHost->text();
    v.mailFrom = edtMailFrom->text();
    v.mailCC = edtMailCC->text();
    v.connectTimeout = edtConnectTimeout->value();
    v.statementTimeout = edtStatementTimeout->value();
    return v;
}

// Another program may have written to the store while the dialog was open: only what changed
// here is written over it.
void TfrmSetup::accept() {
    // When saving fails, the error has been shown and done() is skipped, so the dialog stays open
    // with the typed values. Saving comes before the folder check in done(): with a folder
    // missing, the changes are stored and the dialog still stays open.
    if (reportingFailures([this] { zrParSaver1->SaveChanges(); }))
        done(Accepted);
}

// Loading again puts the stored values back over what was typed, because the controls are the live
// settings and would otherwise keep the cancelled edits. If the stored folders are themselves
// invalid, as with a store never filled in, done() keeps the dialog open after Cancel too.
void TfrmSetup::reject() {
    if (reportingFailures([this] { zrParSaver1->Load(); }))
        done(Rejected);
}

// The one gate for closing, shared by OK, Cancel and the title bar. With invalid folders it
// returns without a message and without setting a result, so callers must look at isVisible() to
// learn whether the dialog closed.
void TfrmSetup::done(int result) {
    if (SettingsValid())
        QDialog::done(result);
}

// The title bar's close button keeps what was typed: it neither saves nor loads.
void TfrmSetup::closeEvent(QCloseEvent* event) {
    if (isVisible())
        done(Rejected);
    // Still visible means done() refused to close, so the event is ignored; accepting it would
    // hide the dialog despite the invalid folders.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

} // namespace ordexa
