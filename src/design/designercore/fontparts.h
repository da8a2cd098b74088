#pragma once

#include "engine/model/reportcomponent.h"
#include "engine/output/displaylist.h"

#include <QList>
#include <utility>

namespace ordexa::designer {

// A component's font as its Font.* properties hold it, the family as written in the layout.
engine::FontSpec fontOf(const engine::ReportComponent& component);

// The Font.* properties that differ between the font the dialog showed and the one it gave back:
// what the user changed, and only that.
QList<std::pair<QString, QVariant>> changedFontParts(const engine::FontSpec& shown,
                                                     const engine::FontSpec& chosen);

// What prints in place of a font whose family is not installed.
struct FontReplacement {
    QString family;          // the installed family fontconfig picks ("Liberation Serif")
    bool sameWidths = false; // a twin made to the same widths: lines break as designed
};
// Nothing when the family itself is installed (or no font at all can be found).
std::optional<FontReplacement> fontReplacement(const engine::FontSpec& font);

} // namespace ordexa::designer
