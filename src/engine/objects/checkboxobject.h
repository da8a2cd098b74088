#pragma once

#include "engine/model/reportobject.h"

namespace ordexa::engine {

// A square box, checked when its expression holds; the mark is a cross or a check mark.
class CheckBoxObject : public ReportObject {
public:
    CheckBoxObject();
    QString className() const override { return QStringLiteral("CheckBox"); }
    PreparedContent prepare(RenderContext& context) const override;
    QStringList memoTexts() const override {
        return {QLatin1Char('[') + text(QStringLiteral("Expression")) + u']'};
    }
};

} // namespace ordexa::engine
