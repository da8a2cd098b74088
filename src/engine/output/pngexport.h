#pragma once

#include "engine/output/displaylist.h"

#include <QString>

namespace ordexa::engine {

// Writes every page as "page-<n>.png" (n from 1) on a white background into an existing folder,
// at dpi dots per inch (1..600, else ERangeError). Each file is replaced whole; EFCreateError
// names a file that cannot be written.
void exportPng(const PreparedReport& report, const QString& dir, double dpi);

} // namespace ordexa::engine
