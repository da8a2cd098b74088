#pragma once

#include <QString>

namespace ordexa::engine {

// The designer's palette picture of an engine object kind (SVG text), by class name; empty for
// a class without one.
QString palettePicture(const QString& className);

} // namespace ordexa::engine
