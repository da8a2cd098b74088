#pragma once

#include "engine/output/displaylist.h"
#include "engine/output/textlayout.h"

#include <QVariant>
#include <functional>

namespace ordexa::data {
class Dataset;
}

namespace ordexa::engine {

// What an object can ask of the report being built while it prepares its contents.
class RenderContext {
public:
    virtual ~RenderContext() = default;
    virtual QVariant evaluate(const QString& expression) = 0;
    // [expressions] in a text replaced by their values' texts (format gives a value's text).
    virtual QString expandText(const QString& text,
                               const std::function<QString(const QVariant&)>& format) = 0;
    // A value's text under a display format (FormatFloat / FormatDateTime style; empty: general).
    virtual QString formatValue(const QVariant& value, const QString& displayFormat) = 0;
    virtual TextBlock layoutText(const QString& text, const FontSpec& font, const TextBox& box) = 0;
    // A problem that does not stop the report (shown in the report's error list).
    virtual void addError(const QString& message) = 0;
    // A data set of the report (nullptr when unknown), for objects that read all its records.
    virtual data::Dataset* findDataset(const QString& name) {
        (void)name;
        return nullptr;
    }
};

} // namespace ordexa::engine
