/*
 * Builds a window from the control objects of a dialog page and keeps the two in step. The
 * constructor makes a widget for each supported control and records a pair of closures that copy
 * values to the widget and back. A button click stores the widgets' values, runs the button's
 * script, loads the values again and may then close the window; accepting stores them once more.
 * The closures refer to the controls directly, so the page and its controls must outlive the form.
 */
#include "engine/widgets/dialogpageform.h"

#include "engine/model/reportpage.h"
#include "engine/objects/dialogcontrols.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ordexa::engine {

namespace {

class FormRunner : public DialogPageRunner {
public:
    // The form lives just for this call; what was entered stays behind in the control properties.
    bool show(ReportPage& page, const ControlScriptRunner& runScript) override {
        DialogPageForm form(page, runScript);
        return form.exec() == QDialog::Accepted;
    }
};

const QString kCaption = QStringLiteral("Caption");
const QString kText = QStringLiteral("Text");

} // namespace

DialogPageForm::DialogPageForm(ReportPage& page, ControlScriptRunner runScript, QWidget* parent)
    : QDialog(parent), m_runScript(std::move(runScript)) {
    setWindowTitle(page.property(kCaption).toString());
    // The page is measured in points, 72 to the inch: at 96 dpi a width of 300 becomes 400 pixels.
    const double pixelsPerPoint = logicalDpiX() / 72.0;
    setFixedSize(QSizeF(page.property(QStringLiteral("Width")).toDouble() * pixelsPerPoint,
                        page.property(QStringLiteral("Height")).toDouble() * pixelsPerPoint)
                     .toSize());
    bool closes = false;
    for (const auto& object : page.objects())
        if (auto* control = dynamic_cast<DialogControl*>(object.get())) {
            addControl(*control);
            if (auto* button = dynamic_cast<ButtonControl*>(control))
                closes = closes || button->modalResult() == ButtonControl::Result::Ok;
        }
    // A page without an OK button could only be cancelled.
    if (!closes) {
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        buttons->adjustSize();
        // The window grows so that the button row lies below the page's own area. This must come
        // before the move, which reads the new height.
        setFixedSize(width(), height() + buttons->height() + 8);
        buttons->move(width() - buttons->width() - 8, height() - buttons->height() - 4);
    }
    // Comes last because it needs the bindings: it also sets the place and visibility of each
    // widget.
    loadValues();
}

void DialogPageForm::addControl(DialogControl& control) {
    QWidget* widget = nullptr;
    // Empty defaults let the load and store loops call both closures unchecked; labels and buttons
    // have nothing to write back.
    std::function<void()> toWidget = [] {};
    std::function<void()> toControl = [] {};
    if (dynamic_cast<LabelControl*>(&control)) {
        auto* label = new QLabel(this);
        widget = label;
        toWidget = [&control, label] { label->setText(control.property(kCaption).toString()); };
    } else if (dynamic_cast<EditControl*>(&control)) {
        auto* edit = new QLineEdit(this);
        widget = edit;
        toWidget = [&control, edit] { edit->setText(control.property(kText).toString()); };
        toControl = [&control, edit] { control.setProperty(kText, edit->text()); };
    } else if (dynamic_cast<CheckBoxControl*>(&control)) {
        auto* box = new QCheckBox(this);
        widget = box;
        toWidget = [&control, box] {
            box->setText(control.property(kCaption).toString());
            box->setChecked(control.property(QStringLiteral("Checked")).toBool());
        };
        toControl = [&control, box] { control.setProperty(QStringLiteral("Checked"), box->isChecked()); };
    } else if (auto* combo = dynamic_cast<ComboBoxControl*>(&control)) {
        auto* box = new QComboBox(this);
        widget = box;
        toWidget = [combo, box] {
            // The list is rebuilt on each load, since a script may have changed it. A text that is
            // not among the items gives index -1, which selects nothing.
            box->clear();
            box->addItems(combo->items());
            box->setCurrentIndex(box->findText(combo->property(kText).toString()));
        };
        toControl = [&control, box] { control.setProperty(kText, box->currentText()); };
    } else if (auto* button = dynamic_cast<ButtonControl*>(&control)) {
        auto* push = new QPushButton(this);
        widget = push;
        push->setDefault(button->modalResult() == ButtonControl::Result::Ok);
        toWidget = [&control, push] { push->setText(control.property(kCaption).toString()); };
        connect(push, &QPushButton::clicked, this, [this, button] { clicked(*button); });
    } else {
        // A control of another kind gets no widget and no binding.
        return;
    }
    widget->setObjectName(control.name());
    m_bindings.push_back({&control, widget, toWidget, toControl});
}

// Case is ignored in the name, and the first match wins.
QWidget* DialogPageForm::widgetFor(const QString& controlName) const {
    for (const Binding& binding : m_bindings)
        if (binding.control->name().compare(controlName, Qt::CaseInsensitive) == 0)
            return binding.widget;
    return nullptr;
}

// Storing first lets the script read what the user has just typed. If the script throws, the
// message is shown, the values are reloaded and the early return keeps the window open, whatever
// the button's result is.
void DialogPageForm::clicked(ButtonControl& button) {
    storeValues();
    try {
        if (!button.clickScript().trimmed().isEmpty())
            m_runScript(button.clickScript(), button.name());
    } catch (const Exception& error) {
        interaction().showException(error);
        loadValues();
        return;
    }
    loadValues();
    if (button.modalResult() == ButtonControl::Result::Ok)
        accept();
    else if (button.modalResult() == ButtonControl::Result::Cancel)
        reject();
}

// Accepting and rejecting both end here. The added OK button does not pass through clicked(), so
// its values are stored at this point.
void DialogPageForm::done(int result) {
    if (result == QDialog::Accepted)
        storeValues();
    QDialog::done(result);
}

void DialogPageForm::storeValues() {
    for (const Binding& binding : m_bindings)
        binding.toControl();
}

void DialogPageForm::loadValues() {
    const double pixelsPerPoint = logicalDpiX() / 72.0;
    for (const Binding& binding : m_bindings) {
        binding.toWidget();
        const QRectF place = binding.control->rect();
        binding.widget->setGeometry(
            QRectF(place.topLeft() * pixelsPerPoint, place.size() * pixelsPerPoint).toRect());
        // Place and visibility are set on each load, so a script can also move, hide or show
        // controls.
        binding.widget->setVisible(binding.control->visible());
    }
}

void installDialogPageForms() {
    // Static, so that the pointer handed over stays valid after this function returns.
    static FormRunner runner;
    setDialogPageRunner(&runner);
}

} // namespace ordexa::engine
