#pragma once

#include <QString>

namespace ordexa {

// The ANSI and OEM code pages come from the store's section "CodePage", values "Ansi" and "Oem"
// (for example "1252" and "850"); absent values keep the defaults. A value naming a code page we
// have no table for is reported and ignored.
void applyCodePageSettings(const QString& storeName);

} // namespace ordexa
