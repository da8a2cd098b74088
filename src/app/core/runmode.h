#pragma once

#include "render/jobsettings.h"

#include <QString>

namespace ordexa::app {

// The run mode a process takes from its executable's own file name: "lumexa" (or "lumexa.exe"),
// letter case aside, prints nothing and makes PDFs; every other name, a copy named lumexa2
// included, runs in forms mode.
render::RunMode runModeForExecutable(const QString& fileName);

// The settings store of a run mode's own settings.
QString storeNameFor(render::RunMode mode);

} // namespace ordexa::app
