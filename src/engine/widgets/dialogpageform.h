#pragma once

#include "engine/objects/dialogpages.h"

#include <QDialog>
#include <functional>
#include <vector>

namespace ordexa::engine {

class DialogControl;

// A dialog page shown as a window: its controls at their places, filled from their properties.
// What the user enters goes back into the properties before a button script runs and when the
// dialog is accepted; what a script changes shows at once.
class DialogPageForm : public QDialog {
    Q_OBJECT

public:
    DialogPageForm(ReportPage& page, ControlScriptRunner runScript, QWidget* parent = nullptr);

    // The widget that shows a control (nullptr for a control of another page).
    QWidget* widgetFor(const QString& controlName) const;

    void done(int result) override;

private:
    struct Binding {
        DialogControl* control;
        QWidget* widget;
        std::function<void()> toWidget;
        std::function<void()> toControl;
    };
    void addControl(DialogControl& control);
    void clicked(class ButtonControl& button);
    void storeValues();
    void loadValues();

    ControlScriptRunner m_runScript;
    std::vector<Binding> m_bindings;
};

// Makes the engine show dialog pages as DialogPageForms from now on.
void installDialogPageForms();

} // namespace ordexa::engine
