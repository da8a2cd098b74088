#pragma once

#include "design/designercore/lengthunit.h"
#include "engine/model/reportcomponent.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace ordexa::designer {

// The editor of one property in the object inspector: a widget that shows a value and hands
// back a new one, chosen by the property's kind.
struct PropertyField {
    QWidget* widget = nullptr;
    // Shows a value (invalid: the selected components differ) without handing it back.
    std::function<void(const QVariant& value)> show;
    // A value typed into the field but not handed back yet (the focus is still in it).
    std::function<std::optional<QVariant>()> pending;
};

struct PropertyFieldSetup {
    const engine::ReportComponent::PropertyDef& def;
    LengthUnit unit;
    QStringList choices;                               // names offered for data sets and components
    std::function<void(const QVariant& value)> commit; // a value typed or chosen in the field
    std::function<void()> openEditor;                  // the "..." button; none when empty
    // A number's arrows while the components differ: each one's value moved by `delta` (points
    // for a length).
    std::function<void(double delta)> stepEach;
    // Values offered for a text, each with a label (a display format and a sample value in it).
    QList<std::pair<QString, QString>> presets = {};
};

PropertyField makePropertyField(const PropertyFieldSetup& setup, QWidget* parent);

} // namespace ordexa::designer
