#pragma once

#include "engine/model/reportobject.h"

namespace ordexa::engine {

// A control on a dialog page. It prints nothing; the dialog form shows it before the report is
// prepared and leaves what the user entered in its properties, where expressions read it
// (Edit1.Text, CheckBox1.Checked).
class DialogControl : public ReportObject {
public:
    PreparedContent prepare(RenderContext& context) const override;
    // The next build's dialog offers the answers given last.
    bool keepsBuildChanges(const QString&) const override { return true; }
};

class LabelControl : public DialogControl {
public:
    LabelControl();
    QString className() const override { return QStringLiteral("LabelControl"); }
};

class EditControl : public DialogControl {
public:
    EditControl();
    QString className() const override { return QStringLiteral("EditControl"); }
};

class CheckBoxControl : public DialogControl {
public:
    CheckBoxControl();
    QString className() const override { return QStringLiteral("CheckBoxControl"); }
};

// Items holds the choices, one a line; Text the chosen one.
class ComboBoxControl : public DialogControl {
public:
    ComboBoxControl();
    QString className() const override { return QStringLiteral("ComboBoxControl"); }
    QStringList items() const;
};

// Runs its OnClick script; ModalResult OK or Cancel then closes the dialog that way.
class ButtonControl : public DialogControl {
public:
    enum class Result { None, Ok, Cancel };
    ButtonControl();
    QString className() const override { return QStringLiteral("ButtonControl"); }
    Result modalResult() const;
    QString clickScript() const { return text(QStringLiteral("OnClick")); }
};

void registerDialogControlClasses();

} // namespace ordexa::engine
