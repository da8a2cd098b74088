/*
 * Defines the properties of the dialog controls and registers their classes for placement on
 * dialog pages. The controls hold state only: each constructor declares named properties with
 * starting values, and the accessors read them back as text. Preparing a control yields no items.
 */
#include "engine/objects/dialogcontrols.h"

#include "engine/objects/palettepictures.h"

namespace ordexa::engine {

// Keeps the control's height but gives no items, whatever its properties hold.
PreparedContent DialogControl::prepare(RenderContext&) const {
    return {{}, rect().height(), {}};
}

LabelControl::LabelControl() {
    defineProperty(QStringLiteral("Caption"), QString());
}

EditControl::EditControl() {
    defineProperty(QStringLiteral("Text"), QString());
}

CheckBoxControl::CheckBoxControl() {
    defineProperty(QStringLiteral("Caption"), QString());
    // The starting value is a real bool, unlike the text properties around it.
    defineProperty(QStringLiteral("Checked"), false);
}

ComboBoxControl::ComboBoxControl() {
    defineProperty(QStringLiteral("Items"), QString(), kMultiLineText);
    defineProperty(QStringLiteral("Text"), QString());
}

QStringList ComboBoxControl::items() const {
    // Empty lines are skipped, so "A\n\nB" gives two choices; a line of spaces still counts as
    // one.
    return text(QStringLiteral("Items")).split(u'\n', Qt::SkipEmptyParts);
}

ButtonControl::ButtonControl() {
    defineProperty(QStringLiteral("Caption"), QString());
    defineProperty(QStringLiteral("ModalResult"), QStringLiteral("None"),
                   choiceOf({QStringLiteral("None"), QStringLiteral("OK"), QStringLiteral("Cancel")}));
    defineProperty(QStringLiteral("OnClick"), QString(), kScript);
}

// Case is ignored, and a value other than OK or Cancel counts as None, so an unexpected text does
// not end up as an answer.
ButtonControl::Result ButtonControl::modalResult() const {
    const QString result = text(QStringLiteral("ModalResult"));
    if (result.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0)
        return Result::Ok;
    if (result.compare(QStringLiteral("Cancel"), Qt::CaseInsensitive) == 0)
        return Result::Cancel;
    return Result::None;
}

void registerDialogControlClasses() {
    // The class name serves both as the registry key and to pick the palette picture, and it
    // matches what className() returns. Names and hints are read as Latin-1, so keep them to that
    // character set.
    const auto add = [](const char* className, const char* baseName, const char* hint, auto create) {
        registerObjectClass({QString::fromLatin1(className), QString::fromLatin1(baseName),
                             palettePicture(QString::fromLatin1(className)), QString::fromLatin1(hint),
                             create, ObjectPlacement::DialogPage});
    };
    add("LabelControl", "Label", "Dialog label", [] { return std::make_unique<LabelControl>(); });
    add("EditControl", "Edit", "Dialog edit field", [] { return std::make_unique<EditControl>(); });
    add("CheckBoxControl", "CheckBox", "Dialog check box",
        [] { return std::make_unique<CheckBoxControl>(); });
    add("ComboBoxControl", "ComboBox", "Dialog combo box",
        [] { return std::make_unique<ComboBoxControl>(); });
    add("ButtonControl", "Button", "Dialog button", [] { return std::make_unique<ButtonControl>(); });
}

} // namespace ordexa::engine
