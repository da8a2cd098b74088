#pragma once

#include "engine/output/reportprinter.h"
#include "printing/pagegeometry.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace ordexa::printing {

// A paper source as the driver lists it: the number jobs select it by, and its name.
struct PaperBin {
    int number = 0;
    QString name;
};

// What a job may change of a printer. Kept per printer for the life of the process and never put
// back: every later job on that printer prints with them. Unset members leave the printer's own
// default.
struct DeviceSettings {
    std::optional<int> duplex;      // 1 one-sided, 2 long edge, 3 short edge
    std::optional<int> paperSource; // a PaperBin number
    std::optional<bool> color;      // true colour, false monochrome
    std::optional<bool> landscape;
};

// The printers of the system and the one that jobs print on: what the report engine's printer
// object and the Windows device settings were. Printing goes to the current printer.
class PrinterSystem : public engine::ReportPrinter {
public:
    // Names in the order the system lists its printers.
    virtual QStringList printerNames() = 0;
    // Empty when the system has no default printer.
    virtual QString defaultPrinterName() = 0;
    // -1 while no printer is chosen.
    virtual int currentIndex() = 0;
    // EPrinter("Printer selected is not valid") for an index that is no printer; the current
    // printer then stays.
    virtual void setCurrentIndex(int index) = 0;
    virtual QList<PaperBin> paperBins(int index) = 0;
    // The current printer's settings; EPrinter while no printer is chosen.
    virtual DeviceSettings& currentSettings() = 0;
    // The printable height of the current printer's page in device pixels.
    virtual int printableHeight() = 0;
    // The current printer's default page, upright or turned for landscape; EPrinter while no
    // printer is chosen. Jobs that draw in device pixels place them with it.
    virtual PageGeometry pageGeometry(bool landscape) = 0;
    // The copies of a job, named with its token (taggedJobName) on any printer since `since`, that
    // the print system holds with their document: waiting, printing or printed. A copy whose
    // submission was cut short (held without its document) is cancelled, so that it can be sent
    // again. EPrinter when the print system cannot say.
    virtual QSet<int> copiesHeld(const QString& token, const QDateTime& since) = 0;

    QString currentName();
};

// The index of the printer of that name, letter case aside; -1 when there is none.
int indexOfPrinter(const QStringList& names, const QString& name);

// Change one setting of the current printer; values above 32767 fail with ERangeError.
void SetDuplex(PrinterSystem& printers, quint16 mode);
void SetPaperBin(PrinterSystem& printers, quint16 bin);
void SetColorMode(PrinterSystem& printers, bool color);

// Makes the printer system the one whose current page Tkor::PageLineHeight measures. The printer
// system must outlive every later call of PageLineHeight.
void installPrinterSystem(PrinterSystem& printers);

} // namespace ordexa::printing
