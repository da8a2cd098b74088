/*
 * Drives the setup dialog through its widgets and checks what it shows, when it agrees to close
 * and what ends up in the settings store. Each test starts from an empty store, builds its own
 * dialog, fills in fields and then clicks a button or calls the dialog directly. Results are read
 * back from the store, from a second dialog or from loadSetupValues, so that the dialog and the
 * other reader of the store are held to the same values. The three valid folders matter
 * throughout, because the dialog refuses to close without them.
 */
#include "app/setup/setupdialog.h"
#include "config/parsaver.h"
#include "config/setupvalues.h"
#include "config/widgets/buttonedit.h"
#include "config/widgets/directoryedit.h"
#include "setupfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace ordexa;

namespace {

// Hidden tabs still count in count(), so each one is asked whether it is visible.
QStringList tabsShown(const TfrmSetup& dlg) {
    QStringList tabs;
    for (int i = 0; i < dlg.pcSetup->count(); ++i)
        if (dlg.pcSetup->isTabVisible(i))
            tabs << dlg.pcSetup->tabText(i);
    return tabs;
}

// Every setting as text, to compare what the dialog hands out with what the store gives.
QStringList describe(const SetupValues& v) {
    // Positions are fixed up to the printers, so a failed comparison names an index that leads
    // back to the setting.
    QStringList d{v.importPath,
                  v.kvtPrinter,
                  v.layoutPath,
                  v.archiefPath,
                  v.pdfPath,
                  v.jobInfoPath,
                  v.printerDefault,
                  v.mailHost,
                  v.mailFrom,
                  v.mailCC,
                  QString::number(v.picaSize),
                  QString::number(v.duplexIndex),
                  QString::number(v.settleTime),
                  QString::number(v.connectTimeout),
                  QString::number(v.statementTimeout)};
    for (const QString& printer : v.printers)
        d << printer;
    for (const bool flag :
         {v.toonFoutmeldingen, v.kvtIsOem, v.twoPagesPerBlad, v.nietAfdrukkenBijExportNaarPdf, v.saveJobInfo,
          v.useDefaultPrinter, v.kvcIsOem, v.pdfPermanent, v.pdfArchival})
        d << (flag ? "1" : "0");
    return d;
}

} // namespace

// The home is set up together with the test object, before any dialog exists, and is shared by all
// tests.
class SetupDialogTest : public QObject {
    Q_OBJECT

    SetupHome m_home;
    // Real folders for the dialog to check. They lie outside the home, so reset() leaves them in
    // place between tests.
    QTemporaryDir m_folders;

    // Only builds the path; initTestCase creates the entries the tests count on.
    QString folder(const QString& name) const { return m_folders.path() + "/" + name; }

    // Fills in the folders the dialog insists on before it closes. Nothing is saved yet.
    void fillValidFolders(TfrmSetup& dlg) const {
        dlg.edtPath->setText(folder("import"));
        dlg.edtLayoutPath->setText(folder("layout"));
        dlg.edtArchiefPath->setText(folder("archief"));
    }

    // Every setting away from its default.
    void fillEverySetting(TfrmSetup& dlg) const {
        // The rows of okStoresUnderTheValueNames expect exactly these values, so a change here
        // needs the same change there.
        fillValidFolders(dlg);
        dlg.cbToonFoutmeldingen->setChecked(false);
        dlg.edtPica->setValue(7);
        dlg.edtPrinter->setText("Tekstprinter");
        dlg.cbKVTisOEM->setChecked(false);
        dlg.cb2PagesPerBlad->setChecked(true);
        dlg.cbDuplex->setCurrentIndex(1);
        dlg.edtPDFpath->setText("/pdf");
        dlg.edtJobInfoPath->setText("/jobinfo");
        dlg.cbNietPrintenIndienExportToPDF->setChecked(true);
        dlg.cbSaveJobInfo->setChecked(true);
        // This disables the five printer fields, but setText still works on a disabled field, so
        // the names below get through.
        dlg.cbUseDefaultPrinter->setChecked(true);
        dlg.edtPrinterDefault->setText("P5");
        dlg.edtPrinter1->setText("P1");
        dlg.edtPrinter2->setText("P2");
        dlg.edtPrinter3->setText("P3");
        dlg.edtPrinter4->setText("P4");
        dlg.cbKVCisOEM->setChecked(false);
        dlg.cbPDFpermantent->setChecked(true);
        dlg.cbPdfA->setChecked(true);
        dlg.edtSettleTime->setValue(2.5);
        dlg.edtConnectTimeout->setValue(5);
        dlg.edtStatementTimeout->setValue(120);
        dlg.edtMailHost->setText("smtp.voorbeeld.nl");
        dlg.edtMailFrom->setText("\"Kantoor\"<kantoor@voorbeeld.nl>");
        dlg.edtMailCC->setText("cc@voorbeeld.nl");
        // Here the test supplies the entries itself; they must be added before one can be
        // selected.
        dlg.cbPrinter->addItems({"Capture", "Trays"});
        dlg.cbPrinter->setCurrentIndex(1);
    }

private Q_SLOTS:
    void initTestCase() {
        for (const char* name : {"import", "layout", "archief"})
            QVERIFY(QDir().mkpath(folder(name)));
        // A plain file, for the row where the archive path exists but is no folder. Opening it for
        // writing creates it.
        QFile file(folder("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }

    // Qt Test calls this before each test and each data row, so no row sees what an earlier one
    // stored.
    void init() { m_home.reset(); }

    void emptyStoreOpensWithTheDefaults() {
        TfrmSetup dlg(nullptr);
        QVERIFY(dlg.cbToonFoutmeldingen->isChecked());
        QVERIFY(dlg.cbKVTisOEM->isChecked());
        QVERIFY(dlg.cbKVCisOEM->isChecked());
        QCOMPARE(dlg.edtPica->value(), 11);
        QCOMPARE(dlg.edtSettleTime->value(), 1.0);
        QCOMPARE(dlg.edtConnectTimeout->value(), 10.0);
        QCOMPARE(dlg.edtStatementTimeout->value(), 60.0);
        QVERIFY(!dlg.cb2PagesPerBlad->isChecked() && !dlg.cbUseDefaultPrinter->isChecked());
        QCOMPARE(dlg.cbDuplex->count(), 4);
        // Nothing is selected, although the list already has its four entries.
        QCOMPARE(dlg.cbDuplex->currentIndex(), -1);
        // Found by type, so a field of this kind added later is checked too. The mail fields are
        // plain line edits and have to be listed.
        for (const ButtonEdit* field : dlg.findChildren<ButtonEdit*>())
            QVERIFY2(field->text().isEmpty(), qPrintable(field->objectName()));
        for (const QLineEdit* field : {dlg.edtMailHost, dlg.edtMailFrom, dlg.edtMailCC})
            QVERIFY(field->text().isEmpty());
        QCOMPARE(dlg.pcSetup->currentWidget(), dlg.tsAlgemeen);
        QVERIFY(!dlg.btnBakTest->isEnabled());
        // With nothing stored, the dialog and the loader must come to the same defaults.
        QCOMPARE(describe(dlg.values()), describe(loadSetupValues("Ordexa")));
        QVERIFY(m_home.interaction.errors.isEmpty());
    }

    // Cancel, close() and Escape are separate ways out of a dialog, so each is tried while the
    // folders are still empty.
    void closesOnlyWithTheThreeFolders() {
        TfrmSetup dlg(nullptr);
        dlg.show();
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        // close() returns false when the widget refuses the close event.
        QVERIFY(!dlg.close());
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QVERIFY(dlg.isVisible());
        // One folder out of three is not enough, so OK leaves the dialog open as well.
        dlg.edtPath->setText(folder("import"));
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        QVERIFY(dlg.isVisible());
        // OK saves before it tries to close.
        QCOMPARE(SetupHome::stored("Ordexa", "Setup", "ImportPath_TEXT"), folder("import"));

        fillValidFolders(dlg);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Shown again to see that close(), refused earlier, goes through now that the folders are
        // valid.
        dlg.show();
        QVERIFY(dlg.close());
    }

    // The columns hold names below the test folders, not full paths. Each invalid row breaks one
    // of the three fields and leaves the other two good, so a failure points to the check for that
    // field.
    void settingsValid_data() {
        QTest::addColumn<QString>("importPath");
        QTest::addColumn<QString>("layoutPath");
        QTest::addColumn<QString>("archiefPath");
        QTest::addColumn<bool>("valid");
        QTest::newRow("three folders") << "import"
                                       << "layout"
                                       << "archief" << true;
        QTest::newRow("import with a trailing blank") << "import "
                                                      << "layout"
                                                      << "archief" << false;
        QTest::newRow("layout with a leading tab") << "import"
                                                   << "\tlayout"
                                                   << "archief" << false;
        QTest::newRow("import only blanks") << " \t "
                                            << "layout"
                                            << "archief" << false;
        QTest::newRow("layout missing") << "import"
                                        << "nowhere"
                                        << "archief" << false;
        QTest::newRow("archive a file") << "import"
                                        << "layout"
                                        << "file" << false;
        QTest::newRow("archive empty") << "import"
                                       << "layout"
                                       << "" << false;
    }
    void settingsValid() {
        QFETCH(QString, importPath);
        QFETCH(QString, layoutPath);
        QFETCH(QString, archiefPath);
        // Blanks around a name go around the whole path; an empty name stays empty.
        const auto path = [this](const QString& name) {
            // For "import " the bare name is "import" and the result "<dir>/import ", with the
            // blank at the end of the path. For "\tlayout" the tab lands before the whole path;
            // passing the name straight to folder() would put it behind the slash and test another
            // case. A name of blanks only is returned unchanged.
            const QString bare = name.trimmed();
            return bare.isEmpty() ? name : QString(name).replace(bare, folder(bare));
        };
        TfrmSetup dlg(nullptr);
        dlg.edtPath->setText(path(importPath));
        dlg.edtLayoutPath->setText(path(layoutPath));
        dlg.edtArchiefPath->setText(path(archiefPath));
        // Compares with the "valid" column of the current row.
        QTEST(dlg.SettingsValid(), "valid");
    }

    // click() toggles the box as a user would, so the first click disables the fields and the
    // second enables them again. The printer for text files is not one of the five and must stay
    // usable.
    void defaultPrinterDisablesTheFivePrinterFields() {
        TfrmSetup dlg(nullptr);
        const QList<ButtonEdit*> fields{dlg.edtPrinterDefault, dlg.edtPrinter1, dlg.edtPrinter2,
                                        dlg.edtPrinter3, dlg.edtPrinter4};
        dlg.cbUseDefaultPrinter->click();
        for (const ButtonEdit* field : fields)
            QVERIFY2(!field->isEnabled(), qPrintable(field->objectName()));
        QVERIFY(dlg.edtPrinter->isEnabled());
        dlg.cbUseDefaultPrinter->click();
        for (const ButtonEdit* field : fields)
            QVERIFY2(field->isEnabled(), qPrintable(field->objectName()));

        // The same link has to hold when the box changes by loading instead of by a click: first
        // in the constructor of a new dialog, then through Load() on one that already exists.
        SetupHome::store("Ordexa", "KVX", "UseDefaultPrinter_CHECKED", "1");
        TfrmSetup stored(nullptr);
        QVERIFY(!stored.edtPrinterDefault->isEnabled());
        SetupHome::store("Ordexa", "KVX", "UseDefaultPrinter_CHECKED", "0");
        stored.zrParSaver1->Load();
        QVERIFY(stored.edtPrinterDefault->isEnabled());
    }

    void cancelPutsBackTheStoredValues() {
        TfrmSetup dlg(nullptr);
        fillValidFolders(dlg);
        dlg.edtPDFpath->setText(folder("import") + "/PDF");
        dlg.cbDuplex->setCurrentIndex(2);
        // Saves without closing, so the store holds a known state for Cancel to return to. The
        // values to compare with are taken before anything is changed.
        dlg.zrParSaver1->Save();
        dlg.show();
        const SetupValues saved = dlg.values();
        fillEverySetting(dlg);
        // fillEverySetting puts in the same import folder as was saved, so this field needs a
        // change of its own to prove that it is restored.
        dlg.edtPath->setText(folder("layout"));
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(describe(dlg.values()), describe(saved));
        // values() carries only the index, so the text shown is checked separately. The two spaces
        // are part of the entry.
        QCOMPARE(dlg.cbDuplex->currentText(), "Dubbelzijdig  Horizontaal");
    }

    // The dialog is not shown here, so isVisible() would be false for every widget in it.
    // isHidden() tells whether the widget itself was hidden, which works before the dialog is
    // shown.
    void formsModeHidesTheMailAndThePermanentPdf() {
        TfrmSetup dlg(nullptr);
        dlg.ConfigureFormsMode();
        QCOMPARE(tabsShown(dlg), QStringList({"Algemeen", "KVT (tekst) bestanden", "KVX (xml) bestanden",
                                              "KVC (xml) bestanden", "Opties", "ID Printerlade"}));
        QVERIFY(dlg.cbPDFpermantent->isHidden() && dlg.lblPermantentPDF->isHidden());
        QVERIFY(!dlg.gbPrinters->isHidden() && !dlg.btnRegVerkenner->isHidden());
        QCOMPARE(dlg.lblAutoExecute->text(), "AutoExecute Ordexa");
    }

    void pdfModeUsesTheLumexaStore() {
        // Different paths in the two stores, so reading the wrong one shows up at once.
        SetupHome::store("Ordexa", "Setup", "ImportPath_TEXT", "/ordexa");
        SetupHome::store("Lumexa", "Setup", "ImportPath_TEXT", "/lumexa");
        SetupHome::store("Lumexa", "Setup", "PermantentPDFoutput_CHECKED", "1");
        TfrmSetup dlg(nullptr);
        QCOMPARE(dlg.edtPath->text(), "/ordexa");
        // Forms mode goes first to prove that PDF mode brings back the permanent PDF option it hid
        // and replaces its label text. The path changes from /ordexa to /lumexa, so the switch
        // also reloads the fields.
        dlg.ConfigureFormsMode();
        dlg.ConfigurePdfMode();
        QCOMPARE(tabsShown(dlg), QStringList({"Algemeen", "KVX (xml) bestanden", "KVC (xml) bestanden",
                                              "Opties", "ID Printerlade"}));
        QVERIFY(dlg.gbPrinters->isHidden());
        QVERIFY(dlg.btnRegVerkenner->isHidden() && dlg.lblRegVerkenner->isHidden());
        QVERIFY(!dlg.cbPDFpermantent->isHidden() && !dlg.lblPermantentPDF->isHidden());
        QCOMPARE(dlg.lblAutoExecute->text(), "AutoExecute Lumexa");
        QCOMPARE(dlg.edtPath->text(), "/lumexa");
        QVERIFY(dlg.cbPDFpermantent->isChecked());

        // Saving must follow the switch as well: the new path goes to the Lumexa store, and the
        // Ordexa value stays as it was.
        fillValidFolders(dlg);
        dlg.accept();
        QCOMPARE(SetupHome::stored("Lumexa", "Setup", "ImportPath_TEXT"), folder("import"));
        QCOMPARE(SetupHome::stored("Ordexa", "Setup", "ImportPath_TEXT"), "/ordexa");
    }

    // One row for each stored value checked, with the value that fillEverySetting leads to.
    // Numbers and flags are expected as text, so 2.5 becomes "2.5" and a cleared box "0".
    void okStoresUnderTheValueNames_data() {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value"); // {dir} stands for the test's folders
        // Names the row after its section and value name, so a failure shows at once which setting
        // is concerned.
        const auto row = [](const char* section, const char* name, const char* value) {
            QTest::addRow("%s %s", section, name) << section << name << value;
        };
        row("Setup", "ImportPath_TEXT", "{dir}/import");
        row("Setup", "ToonFoutmeldingen_CHECKED", "0");
        row("Text", "PicaSize_VALUE", "7");
        row("Setup", "printer_TEXT", "Tekstprinter");
        row("KVT", "OEM_CHECKED", "0");
        row("Text", "2PagesPerBlad_CHECKED", "1");
        // A combo box stores its list, one numbered value for each entry, and next to it the text
        // of the chosen entry. Index 1 was selected, so Duplex_TEXT equals Duplex_ITEMS_1.
        row("KVT", "Duplex_ITEMS_0", "Enkelzijdig");
        row("KVT", "Duplex_ITEMS_1", "Dubbelzijdig  Verticaal");
        row("KVT", "Duplex_ITEMS_2", "Dubbelzijdig  Horizontaal");
        // The fourth entry is empty but must be stored: a missing value would read as "<absent>"
        // and fail.
        row("KVT", "Duplex_ITEMS_3", "");
        row("KVT", "Duplex_TEXT", "Dubbelzijdig  Verticaal");
        row("kvx", "LayoutPath_TEXT", "{dir}/layout");
        row("kvx", "ArchiefPath_TEXT", "{dir}/archief");
        row("kvx", "PdfPath_TEXT", "/pdf");
        row("KVX", "JobInfoPath_TEXT", "/jobinfo");
        row("KVX", "NietAfdrukkenBijExportNaarPDF_CHECKED", "1");
        row("KVX", "SaveJobInfol_CHECKED", "1");
        row("KVX", "UseDefaultPrinter_CHECKED", "1");
        // The value names do not follow the field names: this one belongs to edtPrinterDefault.
        row("KVX", "Printer5_TEXT", "P5");
        row("KVX", "Printer1_TEXT", "P1");
        row("KVX", "Printer4_TEXT", "P4");
        row("KVC", "OEM_CHECKED", "0");
        row("Setup", "PermantentPDFoutput_CHECKED", "1");
        row("Setup", "SettleTime_VALUE", "2.5");
        row("Database", "ConnectTimeout_VALUE", "5");
        row("Database", "StatementTimeout_VALUE", "120");
        row("Mail", "Host_TEXT", "smtp.voorbeeld.nl");
        row("Mail", "From_TEXT", "\"Kantoor\"<kantoor@voorbeeld.nl>");
        row("Mail", "CC_TEXT", "cc@voorbeeld.nl");
        // These come from cbPrinter, which shares the start of its names with the check box above.
        // Only the endings keep them apart: _CHECKED for the box, _ITEMS_n and _TEXT for the list.
        row("KVX", "UseDefaultPrinter_ITEMS_0", "Capture");
        row("KVX", "UseDefaultPrinter_ITEMS_1", "Trays");
        row("KVX", "UseDefaultPrinter_TEXT", "Trays");
    }
    // Every row fills a new dialog on an empty store and saves through a real click on OK, then
    // looks up its one value.
    void okStoresUnderTheValueNames() {
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, value);
        TfrmSetup dlg(nullptr);
        fillEverySetting(dlg);
        dlg.show();
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        QCOMPARE(SetupHome::stored("Ordexa", section, name), value.replace("{dir}", m_folders.path()));
    }

    // Another program may write to the store while the dialog is open: OK writes what the user
    // changed in the dialog, over that program's edit where both changed one setting, and keeps
    // its other edits. Settings the store does not hold yet are stored all the same.
    void okKeepsWhatAnotherProgramStored() {
        TfrmSetup dlg(nullptr);
        fillValidFolders(dlg);
        dlg.show();
        // Stored after the dialog has loaded, so its field still shows 11. The mail host is
        // changed on both sides, the pica size only in the store.
        SetupHome::store("Ordexa", "Text", "PicaSize_VALUE", "7");
        SetupHome::store("Ordexa", "Mail", "Host_TEXT", "smtp.elders.nl");
        dlg.edtMailHost->setText("smtp.hier.nl");
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        QVERIFY(!dlg.isVisible());
        // The 7 survives because the user left that field alone, while the host typed in the
        // dialog wins over the stored one.
        QCOMPARE(SetupHome::stored("Ordexa", "Text", "PicaSize_VALUE"), "7");
        QCOMPARE(SetupHome::stored("Ordexa", "Mail", "Host_TEXT"), "smtp.hier.nl");
        QCOMPARE(SetupHome::stored("Ordexa", "Setup", "ImportPath_TEXT"), folder("import"));
        // Not touched by the user, but the store had no value for it, so the default is written;
        // the same goes for the list entry below.
        QCOMPARE(SetupHome::stored("Ordexa", "Setup", "ToonFoutmeldingen_CHECKED"), "1");
        QCOMPARE(SetupHome::stored("Ordexa", "KVT", "Duplex_ITEMS_0"), "Enkelzijdig");
        QCOMPARE(dlg.edtPica->value(), 11); // taken in by the program once the dialog is closed

        // Once saved, an unchanged setting is left to whoever changes it in the store.
        dlg.show();
        // The first OK stored "1" and the dialog still has the box ticked. Comparing only with the
        // values from the first opening, or writing every field, could undo this outside change;
        // the second OK may write just the box changed below.
        SetupHome::store("Ordexa", "Setup", "ToonFoutmeldingen_CHECKED", "0");
        dlg.cb2PagesPerBlad->setChecked(true);
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        QCOMPARE(SetupHome::stored("Ordexa", "Setup", "ToonFoutmeldingen_CHECKED"), "0");
        QCOMPARE(SetupHome::stored("Ordexa", "Text", "2PagesPerBlad_CHECKED"), "1");
    }

    // Compares two routes to the same settings: the dialog's own values and those the loader reads
    // from the store after accept() has saved them.
    void valuesMatchWhatTheStoreGives() {
        TfrmSetup dlg(nullptr);
        fillEverySetting(dlg);
        dlg.accept();
        QCOMPARE(describe(dlg.values()), describe(loadSetupValues("Ordexa")));
        // Checked against a literal too, since the comparison above would also pass if both sides
        // had the same wrong index.
        QCOMPARE(dlg.values().duplexIndex, 1);
        // A second dialog on the same store shows that the saved values also find their way back
        // into the fields.
        TfrmSetup reloaded(nullptr);
        QCOMPARE(describe(reloaded.values()), describe(dlg.values()));
    }

    // Each action has a row that succeeds and one that is blocked. An empty message marks the
    // blocked rows, where desktopActions expects an error instead.
    void desktopActions_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("written"); // below the home; {exe} is the executable's base name
        QTest::addColumn<QString>("blocker"); // made a file so the action cannot write; empty: none
        QTest::addColumn<QString>("message");
        QTest::newRow("autostart") << "btnAutoExec"
                                   << "config/autostart/{exe}.desktop"
                                   << ""
                                   << "Registry aanpassing uitgevoerd";
        // A plain file stands where the action needs a folder, so creating files below it fails
        // whatever rights the user running the test has.
        QTest::newRow("autostart refused") << "btnAutoExec"
                                           << ""
                                           << "config/autostart"
                                           << "";
        QTest::newRow("file types") << "btnRegVerkenner"
                                    << "data/applications/korvane-ordexa-layout.desktop"
                                    << ""
                                    << "Registry keys toegevoegd";
        QTest::newRow("file types refused") << "btnRegVerkenner"
                                            << ""
                                            << "data/mime"
                                            << "";
    }
    void desktopActions() {
        QFETCH(QString, button);
        QFETCH(QString, written);
        QFETCH(QString, blocker);
        QFETCH(QString, message);
        // The parent of the config folder is the home itself, which SetupHome does not hand out
        // directly.
        const QString home = QFileInfo(m_home.configHome()).absolutePath() + "/";
        if (!blocker.isEmpty()) {
            // reset() removed the config and data folders, so the blocker's parent has to be made
            // again first.
            QDir().mkpath(QFileInfo(home + blocker).absolutePath());
            QFile file(home + blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        TfrmSetup dlg(nullptr);
        // The data rows give object names, so renaming a button in the dialog means changing them
        // as well.
        QTest::mouseClick(dlg.findChild<QPushButton*>(button), Qt::LeftButton);
        if (message.isEmpty()) {
            // A refused action must report exactly one error and must not also claim success.
            QCOMPARE(m_home.interaction.messages, QStringList());
            QCOMPARE(m_home.interaction.errors.size(), 1);
        } else {
            QCOMPARE(m_home.interaction.messages, QStringList({message}));
            // The autostart entry is named after the running program, here this test, so renaming
            // the test executable requires a change here.
            QVERIFY(QFile::exists(home + QString(written).replace("{exe}", "test_setupdialog")));
        }
    }
};

// Creates a full QApplication, which the widgets in the dialog need.
QTEST_MAIN(SetupDialogTest)
#include "test_setupdialog.moc"
