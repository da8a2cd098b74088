#pragma once

#include <QIcon>

namespace ordexa::designer {

// The designer's pictures: an object class's palette picture (from the object registry), or one
// of the designer's own commands ("open", "align-left", ...). An unknown name gives a plain box.
QIcon designerIcon(const QString& name);

} // namespace ordexa::designer
