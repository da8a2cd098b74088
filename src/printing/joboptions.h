#pragma once

#include "printing/printercapabilities.h"
#include "printing/printersystem.h"

#include <QList>
#include <QString>
#include <utility>

namespace ordexa::printing {

using JobOption = std::pair<QString, QString>;

// The CUPS job options that carry a printer's device settings to its driver. Settings left unset,
// a duplex code other than 1, 2 or 3 and a bin number the driver does not list leave the printer's
// own default.
QList<JobOption> jobOptions(const DeviceSettings& settings, const PrinterCapabilities& printer);

} // namespace ordexa::printing
