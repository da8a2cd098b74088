#pragma once

#include "printing/printersystem.h"

#include <QList>
#include <QString>

namespace ordexa::printing {

// A paper source as the driver names it: the keyword a job selects it by (a PPD InputSlot choice or
// an IPP media-source value) and the text it shows to people.
struct DriverBin {
    QString keyword;
    QString text;
};

// The number jobs and layouts know a bin by. Sources with a well-known meaning keep the numbers
// Windows drivers gave them, so layouts written for those printers still select the same tray;
// other sources are numbered from 256 on in the driver's order. 0 when the keyword has no
// well-known meaning.
int standardBinNumber(const QString& keyword);

// The bins in the driver's order, numbered as above; the name is the driver's text, or the keyword
// when the driver gives no text. A well-known number already taken by an earlier bin is not given
// twice: the later bin is numbered as an ordinary one.
QList<PaperBin> numberPaperBins(const QList<DriverBin>& bins);

} // namespace ordexa::printing
