#pragma once

#include "design/designercore/lengthunit.h"
#include "engine/model/reportcomponent.h"

#include <QWidget>
#include <functional>

namespace ordexa::designer {

// The editor of one property in the object inspector: a widget that shows a value and hands
// back a new one, chosen by the property's kind.
struct PropertyField {
    QWidget* widget = nullptr;
    // Shows a value (invalid: the selected components differ) without handing it back.
    std::function<void(const QVariant& value)> show;
};

struct PropertyFieldSetup {
    const engine::ReportComponent::PropertyDef& def;
    LengthUnit unit;
    QStringList choices;                               // names offered for data sets and components
    std::function<void(const QVariant& value)> commit; // a value typed or chosen in the field
    std::function<void()> openEditor;                  // the "..." button; none when empty
};

PropertyField makePropertyField(const PropertyFieldSetup& setup, QWidget* parent);

} // namespace ordexa::designer
