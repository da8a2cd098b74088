/*
 * Draws a report object for the designer by running the engine's own preparation with a context
 * that has no data behind it. designItems() collects the object's contents and its frame and fill
 * separately, then merges them in painting order. An empty result is the sign to draw a box with
 * placeholderText() instead.
 */
#include "design/designercore/designdrawing.h"

#include "engine/builder/rendercontext.h"
#include "engine/model/reportobject.h"
#include "support/exceptions.h"

namespace ordexa::designer {

namespace {

// Answers an object's questions without data: expressions stand for themselves.
class DesignContext : public engine::RenderContext {
public:
    QVariant evaluate(const QString& expression) override { return expression; }
    QString expandText(const QString& text, const std::function<QString(const QVariant&)>&) override {
        return text;
    }
    QString formatValue(const QVariant& value, const QString&) override { return value.toString(); }
    // Uses the engine's real text layout, so lines break in the designer by the same rules as in
    // the output.
    engine::TextBlock layoutText(const QString& text, const engine::FontSpec& font,
                                 const engine::TextBox& box) override {
        return engine::layoutText(text, font, box);
    }
    // Errors are dropped, since expressions are not evaluated here.
    void addError(const QString&) override {}
};

} // namespace

std::vector<engine::DisplayItem> designItems(const engine::ReportObject& object) {
    DesignContext context;
    decltype(engine::PreparedContent::items) contents;
    try {
        // Assigned only once prepare() has returned, so after an exception the contents are still
        // empty.
        contents = std::move(object.prepare(context).items);
    } catch (const Exception&) {
        // An object that cannot draw without data shows its frame only.
    }
    const std::vector<engine::DisplayItem> frame = object.frameAndFill(object.rect().size());
    if (contents.empty() && frame.empty())
        return {};
    // Fill, contents, then the frame lines over them, as on paper.
    const auto isLine = [](const engine::DisplayItem& item) {
        // The frame's items come as one list; this splits them into lines, drawn last, and the
        // rest, drawn first. Drawn in one go, either the fill would cover the contents or the
        // contents the lines.
        return std::holds_alternative<engine::LineItem>(item.element);
    };
    std::vector<engine::DisplayItem> drawn;
    std::copy_if(frame.begin(), frame.end(), std::back_inserter(drawn),
                 [&](const auto& item) { return !isLine(item); });
    std::move(contents.begin(), contents.end(), std::back_inserter(drawn));
    std::copy_if(frame.begin(), frame.end(), std::back_inserter(drawn), isLine);
    return drawn;
}

QString placeholderText(const engine::ReportObject& object) {
    if (object.className() == u"OLE")
        return object.name() + QStringLiteral("\nOLE object without picture");
    return object.name();
}

} // namespace ordexa::designer
