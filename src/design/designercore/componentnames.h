#pragma once

#include <QStringList>

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// The first free name of the form base + number ("Memo1", "Memo2", ...); names are unique in a
// layout without regard to case. `alsoTaken`: names about to join the layout.
QString uniqueName(const engine::Report& report, const QString& base, const QStringList& alsoTaken = {});
// Expressions and scripts reach components by name (Edit1.Text), so a name is an identifier:
// a letter or "_" first, then letters, digits and "_".
bool isValidComponentName(const QString& name);

} // namespace ordexa::designer
