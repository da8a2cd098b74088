#pragma once

#include "printing/printercapabilities.h"

#include <QString>

namespace ordexa::printing {

// The capabilities a PPD file declares: InputSlot choices with their texts, ColorModel choices,
// the imageable area of the default page size and the default resolution. EPrinter when the file
// is no PPD.
PrinterCapabilities readPpdCapabilities(const QString& fileName);

} // namespace ordexa::printing
