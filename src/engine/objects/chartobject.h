#pragma once

#include "engine/model/reportobject.h"

namespace ordexa::engine {

// A bar, line or pie chart over a data set: one category field and one or more value fields
// (separated by ";"; a pie shows the first). Drawn as outlines and glyph runs.
class ChartObject : public ReportObject {
public:
    ChartObject();
    QString className() const override { return QStringLiteral("Chart"); }
    PreparedContent prepare(RenderContext& context) const override;
};

} // namespace ordexa::engine
