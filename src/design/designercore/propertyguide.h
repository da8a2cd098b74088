#pragma once

#include "engine/model/reportcomponent.h"

namespace ordexa::designer {

// What the object inspector says of a property: one line, for its tooltip and the line under
// the list. Empty for a property it knows nothing of.
QString propertyDescription(const QString& name);

// Whether the inspector lists the property of this component: only what its kind uses (a band's
// DataSet on data bands only, no frame on a data object). A property the kind does not use but
// that holds another value than its default is listed all the same, so nothing hides; but for
// the query's BuilderState and BuilderStateMarker, which only the SQL editors change.
bool propertyShown(const engine::ReportComponent& component, const engine::ReportComponent::PropertyDef& def);

// A display format the inspector offers, with what a sample value looks like in it.
struct FormatPreset {
    QString format;  // "#,##0.00"
    QString example; // "1.234,50"
};
// Numbers, money and dates, the dates in the short date format of this machine's settings.
QList<FormatPreset> displayFormatPresets();

} // namespace ordexa::designer
