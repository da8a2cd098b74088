#pragma once

#include "support/memini.h"

namespace ordexa::design {

// The one ini file that layouts read and write through the report functions. It belongs to the
// process, not to a report: it stays open from job to job, and changes reach the file only
// through closeReportIni; at exit an open one is dropped unwritten.

// Opens `fileName` (relative to the current folder), replacing an open one and its unwritten
// changes; a missing file starts empty.
void openReportIni(const QString& fileName);
// Writes the open ini file back, replacing the file, and drops it; nothing when none is open.
// When the file cannot be written (EFCreateError) it stays open and unchanged.
void closeReportIni();
// The open ini file; an Exception when none is open.
MemIniFile& reportIni();

// The key's value read as a number with the current decimal separator; `defaultValue` when the
// key is missing, empty or no number.
double readIniFloat(const MemIniFile& ini, const QString& section, const QString& key, double defaultValue);

} // namespace ordexa::design
