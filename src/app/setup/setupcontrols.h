#pragma once

#include <QString>

class QCheckBox;

namespace ordexa {

// Gives a control of the setup dialog its name: the store maps controls by name.
template <typename Control> Control* named(Control* control, const char* name) {
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A named check box; `checked` is its default, what an empty store leaves.
QCheckBox* checkBox(const QString& caption, bool checked, const char* name);

} // namespace ordexa
