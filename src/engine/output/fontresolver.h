#pragma once

#include "engine/output/displaylist.h"

#include <QString>

namespace ordexa::engine {

// A font file on this machine and the face inside it.
struct ResolvedFont {
    QString file;
    int index = 0;
    QString family; // the face's own family name ("Liberation Serif")

    bool operator==(const ResolvedFont&) const = default;
};

// Finds the installed face that stands in for a layout's font. Layouts name Windows families;
// those without a metric-compatible alias in fontconfig are mapped to their Liberation twin
// first, so text keeps the width it was designed with. Results are cached for the process.
// Throws Exception when the machine has no usable font at all.
ResolvedFont resolveFont(const FontSpec& font);

} // namespace ordexa::engine
