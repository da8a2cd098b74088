#pragma once

#include "engine/model/reportobject.h"

namespace ordexa::engine {

// A rectangle with rounded corners, its own fill and a drop shadow to the lower right.
class RoundRectObject : public ReportObject {
public:
    RoundRectObject();
    QString className() const override { return QStringLiteral("RoundRect"); }
    PreparedContent prepare(RenderContext& context) const override;
};

} // namespace ordexa::engine
