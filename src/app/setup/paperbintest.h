#pragma once

#include "engine/output/displaylist.h"
#include "printing/printersystem.h"

#include <QStringList>

namespace ordexa {

// The tray list of a printer: an empty line, the header, and one line per named bin with its
// position in the driver's list and its number.
QStringList paperBinLines(const QList<printing::PaperBin>& bins);

// What a tray test prints on its one page, naming the bin.
QString paperBinTestText(const printing::PaperBin& bin);
engine::PreparedReport paperBinTestPage(const printing::PaperBin& bin);

// One job per named bin of the current printer, each taken from that bin.
void printPaperBinTests(printing::PrinterSystem& printers);

} // namespace ordexa
