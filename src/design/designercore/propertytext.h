#pragma once

#include "design/designercore/lengthunit.h"
#include "engine/model/reportcomponent.h"

#include <QList>

namespace ordexa::designer {

// How the object inspector shows a value: lengths in the designer's unit, colours by their
// code, long texts by their first line, pictures by their size.
QString propertyText(const engine::ReportComponent::PropertyDef& def, const QVariant& value, LengthUnit unit);

// The value the components share, or an invalid one when they differ or one of them lacks the
// property (the inspector then shows the field empty).
QVariant commonValue(const QList<engine::ReportComponent*>& components, const QString& name);

// The properties every one of the components has, in the first one's order.
QList<engine::ReportComponent::PropertyDef>
commonProperties(const QList<engine::ReportComponent*>& components);

} // namespace ordexa::designer
