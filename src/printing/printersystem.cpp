/*
 * Holds the parts of printing that work on the abstract PrinterSystem: finding printers by name,
 * changing the current printer's settings and supplying Tkor with the printable height.
 */
#include "printing/printersystem.h"

#include "support/exceptions.h"
#include "support/kor.h"

namespace ordexa::printing {

namespace {
// Keeps values within a signed 16-bit range: 32767 passes, 32768 throws. The throw comes before
// the assignment, so the earlier setting stays.
int checkedShort(quint16 value, const char* what) {
    if (value > 32767)
        throw ERangeError(QStringLiteral("%1 %2 is out of range").arg(QString::fromLatin1(what)).arg(value));
    return value;
}
} // namespace

QString PrinterSystem::currentName() {
    const int index = currentIndex();
    const QStringList names = printerNames();
    // Index and names come from separate calls, so the index is checked against this list.
    return index >= 0 && index < names.size() ? names[index] : QString();
}

int indexOfPrinter(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void SetDuplex(PrinterSystem& printers, quint16 mode) {
    printers.currentSettings().duplex = checkedShort(mode, "Duplex mode");
}

void SetPaperBin(PrinterSystem& printers, quint16 bin) {
    printers.currentSettings().paperSource = checkedShort(bin, "Paper bin");
}

void SetColorMode(PrinterSystem& printers, bool color) {
    printers.currentSettings().color = color;
}

void installPrinterSystem(PrinterSystem& printers) {
    // The lambda holds a reference and asks for the height at the time of the call, so a change of
    // printer is noticed.
    Tkor::instance().setPrintableHeightSource([&printers] { return printers.printableHeight(); });
}

} // namespace ordexa::printing
