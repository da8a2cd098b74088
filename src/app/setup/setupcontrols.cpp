/*
 * Builds a check box that already has its object name and default state.
 */
#include "app/setup/setupcontrols.h"

#include <QCheckBox>

namespace ordexa {

QCheckBox* checkBox(const QString& caption, bool checked, const char* name) {
    auto* box = named(new QCheckBox(caption), name);
    box->setChecked(checked);
    return box;
}

} // namespace ordexa
