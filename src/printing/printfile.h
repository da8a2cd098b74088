#pragma once

#include "engine/output/displaylist.h"

#include <QString>

namespace ordexa::printing {

// The document a print job sends: every page of the report as one PDF named by the report's
// title, pictures stored losslessly. EFCreateError when the file cannot be written.
void writePrintFile(const engine::PreparedReport& report, const QString& fileName);

} // namespace ordexa::printing
