// The "ID Printerlade" tab: which trays a printer has, and a test page from each.
#include "app/setup/failurereport.h"
#include "app/setup/paperbintest.h"
#include "app/setup/setupcontrols.h"
#include "app/setup/setupdialog.h"
#include "printing/printersystem.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ordexa {

// The page is returned without a parent, so the caller must put it into a tab widget. The layout
// makes the controls children of the page.
QWidget* TfrmSetup::createPrinterbakTab() {
    auto* tab = new QWidget;
    auto* layout = new QVBoxLayout(tab);
    mBakken = named(new QPlainTextEdit, "mBakken");
    mBakken->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mBakken->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The tray list lines its columns up with blanks.
    mBakken->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cbPrinter = named(new QComboBox, "cbPrinter");
    btnBakTest = named(new QPushButton(QStringLiteral("Lade  Test")), "btnBakTest");
    btnBakTest->setEnabled(false);
    layout->addWidget(mBakken);
    layout->addWidget(new QLabel(QStringLiteral("Kies de printer")));
    layout->addWidget(cbPrinter);
    layout->addWidget(btnBakTest);
    // The list is read anew each time this tab comes to the front. With no current tab the index
    // is -1, for which widget() gives null and the test fails.
    connect(pcSetup, &QTabWidget::currentChanged, this, [this, tab](int index) {
        if (pcSetup->widget(index) == tab)
            fillPrinterList();
    });
    // The activated signal comes from a user's choice and not from code, so fillPrinterList() can
    // clear and refill the box without setting off showPaperBins().
    connect(cbPrinter, &QComboBox::activated, this, &TfrmSetup::showPaperBins);
    connect(btnBakTest, &QPushButton::clicked, this, &TfrmSetup::testPaperBins);
    return tab;
}

void TfrmSetup::fillPrinterList() {
    cbPrinter->clear();
    if (m_printers)
        reportingFailures([this] { cbPrinter->addItems(m_printers->printerNames()); });
    // Filling an empty combo box selects its first item. Taking that selection away makes the user
    // choose a printer.
    cbPrinter->setCurrentIndex(-1);
}

void TfrmSetup::showPaperBins(int printerIndex) {
    if (!m_printers)
        return;
    reportingFailures([this, printerIndex] {
        // testPaperBins() passes no printer index on, so the choice has to be left in the printer
        // system here.
        m_printers->setCurrentIndex(printerIndex);
        mBakken->setPlainText(paperBinLines(m_printers->paperBins(printerIndex)).join(u'\n'));
        // Not reached when reading the bins throws.
        btnBakTest->setEnabled(true);
    });
}

void TfrmSetup::testPaperBins() {
    if (m_printers)
        reportingFailures([this] { printPaperBinTests(*m_printers); });
}

} // namespace ordexa
