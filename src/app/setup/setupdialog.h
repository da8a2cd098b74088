#pragma once

#include "config/setupvalues.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace ordexa {
class ButtonEdit;
class DirectoryEdit;
class TzrParSaver;
namespace printing {
class PrinterSystem;
}

// The settings dialog. It is made once and lives as long as the program: its controls are the
// live settings, which zrParSaver1 loads from and saves to the store. It closes only while the
// import, layout and archive folders are valid, so the import poll never runs without them.
class TfrmSetup : public QDialog {
    Q_OBJECT

public:
    // `printers` (not owned, may be null: no printers) serves the printer fields and the trays.
    explicit TfrmSetup(printing::PrinterSystem* printers, QWidget* parent = nullptr);

    // The import, layout and archive folders are filled in and name existing folders.
    bool SettingsValid() const;
    void ConfigureFormsMode();
    // Switches the store to "Lumexa" and loads from it.
    void ConfigurePdfMode();
    // The settings as the job handlers read them.
    SetupValues values() const;

    void accept() override; // OK: save, then try to close
    void reject() override; // Cancel and Escape: load the stored values back, then try to close
    void done(int result) override;

    QTabWidget* pcSetup;
    QWidget* tsAlgemeen;
    QWidget* tsKVT;
    QWidget* tsKVX;
    QWidget* tsKVC;
    QWidget* tsOpties;
    QWidget* tsEmail;
    QWidget* tsPrinterbak;

    // Algemeen
    DirectoryEdit* edtPath;
    QCheckBox* cbToonFoutmeldingen;
    // KVT (tekst) bestanden
    QSpinBox* edtPica;
    ButtonEdit* edtPrinter;
    QCheckBox* cbKVTisOEM;
    QCheckBox* cb2PagesPerBlad;
    QComboBox* cbDuplex;
    // KVX (xml) bestanden
    DirectoryEdit* edtLayoutPath;
    DirectoryEdit* edtArchiefPath;
    DirectoryEdit* edtPDFpath;
    DirectoryEdit* edtJobInfoPath;
    QCheckBox* cbNietPrintenIndienExportToPDF;
    QCheckBox* cbSaveJobInfo;
    QGroupBox* gbPrinters;
    QCheckBox* cbUseDefaultPrinter;
    ButtonEdit* edtPrinterDefault;
    ButtonEdit* edtPrinter1;
    ButtonEdit* edtPrinter2;
    ButtonEdit* edtPrinter3;
    ButtonEdit* edtPrinter4;
    // KVC (xml) bestanden
    QCheckBox* cbKVCisOEM;
    // Opties
    QCheckBox* cbPDFpermantent;
    QLabel* lblPermantentPDF;
    QCheckBox* cbPdfA;
    QLabel* lblPdfA;
    QLabel* lblSettleTime;
    QDoubleSpinBox* edtSettleTime;
    QLabel* lblConnectTimeout;
    QDoubleSpinBox* edtConnectTimeout;
    QLabel* lblStatementTimeout;
    QDoubleSpinBox* edtStatementTimeout;
    QLabel* lblNodeName;
    QLineEdit* edtNodeName;
    QLabel* lblClaimByHeartbeat;
    QCheckBox* cbClaimByHeartbeat;
    QLabel* lblHeartbeat;
    QDoubleSpinBox* edtHeartbeat;
    QLabel* lblHeartbeatLease;
    QDoubleSpinBox* edtHeartbeatLease;
    QLabel* lblAutoExecute;
    QPushButton* btnAutoExec;
    QLabel* lblRegVerkenner;
    QPushButton* btnRegVerkenner;
    // Email
    QLineEdit* edtMailHost;
    QLineEdit* edtMailFrom;
    QLineEdit* edtMailCC;
    // ID Printerlade
    QComboBox* cbPrinter;
    QPlainTextEdit* mBakken;
    QPushButton* btnBakTest;

    QPushButton* btnOk;
    QPushButton* btnCancel;
    TzrParSaver* zrParSaver1;

public Q_SLOTS:
    void btnAutoExecClick();
    void btnRegVerkennerClick();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createAlgemeenTab();
    QWidget* createKvtTab();
    QWidget* createKvxTab();
    QGroupBox* createPrintersGroup();
    QWidget* createKvcTab();
    QWidget* createOptiesTab();
    QWidget* createEmailTab();
    QWidget* createPrinterbakTab();
    void createSaver();

    ButtonEdit* printerField(const char* name);
    void choosePrinterFor(ButtonEdit* field);
    void applyDefaultPrinterRule();
    void fillPrinterList();
    void showPaperBins(int printerIndex);
    void testPaperBins();

    printing::PrinterSystem* m_printers;
};

} // namespace ordexa
