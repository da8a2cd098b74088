/*
 * Builds the inspector's field for a property by its kind and returns the widget together with a
 * function that shows a value in it. Values travel two ways: the user's input goes out through the
 * setup's commit, and show() brings values in with the widget's signals blocked, so that showing
 * never commits. Lengths are in points on both ways and in the chosen unit only inside the field.
 * The functions kept by a field outlive the setup, so they hold copies of what they need from it.
 */
#include "design/designer/propertyfields.h"

#include "design/designercore/propertytext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QToolButton>

namespace ordexa::designer {

using engine::PropertyKind;

namespace {

// A field and, beside it, a button: "..." opens the property's editor.
QWidget* withButton(QWidget* field, const std::function<void()>& action, QWidget* parent,
                    const QString& text = QStringLiteral("…"), const QString& name = QStringLiteral("open")) {
    // No action, no button: the field itself is then the widget of the property.
    if (!action)
        return field;
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    field->setParent(box);
    layout->addWidget(field, 1);
    auto* button = new QToolButton(box);
    button->setText(text);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFixedWidth(22);
    // With the box as context, the connection ends when the box is destroyed.
    QObject::connect(button, &QToolButton::clicked, box, action);
    layout->addWidget(button);
    return box;
}

// Scrolling through the inspector must not change the values it passes under the mouse: a field
// takes the wheel only when it has the focus.
class WheelGuard : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Valid because guardWheel() installs the filter on widgets only.
        auto* field = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Wheel || field->hasFocus() || !field->parentWidget())
            return false;
        // The list scrolls instead.
        QCoreApplication::sendEvent(field->parentWidget(), event);
        // Handled: the field itself must not see the event as well.
        return true;
    }
};

void guardWheel(QWidget* field) {
    // Spin boxes and combo boxes accept focus from the wheel by default, which would defeat the
    // guard; StrongFocus leaves only Tab and click.
    field->setFocusPolicy(Qt::StrongFocus);
    // The field owns its guard, so both go together.
    field->installEventFilter(new WheelGuard(field));
}

// Setting a value makes check boxes and spin boxes emit the same signal as a user's change.
// Unblocked, merely showing a component's value would commit it.
template <typename Widget> void quietly(Widget* widget, const std::function<void()>& change) {
    const QSignalBlocker blocker(widget);
    change();
}

QIcon swatch(const QColor& color) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A fully transparent colour has nothing to fill with, so it appears as an empty frame with a
    // diagonal line.
    if (color.alpha() == 0) {
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, 13, 13);
        painter.drawLine(0, 13, 13, 0);
    } else {
        painter.fillRect(0, 0, 14, 14, color);
        painter.setPen(Qt::gray);
        painter.drawRect(0, 0, 13, 13);
    }
    return QIcon(pixmap);
}

PropertyField flagField(const PropertyFieldSetup& setup, QWidget* parent) {
    auto* box = new QCheckBox(parent);
    QObject::connect(box, &QCheckBox::toggled, box, [commit = setup.commit](bool on) { commit(on); });
    return {box, [box](const QVariant& value) { quietly(box, [&] { box->setChecked(value.toBool()); }); }};
}

PropertyField numberField(const PropertyFieldSetup& setup, QWidget* parent, bool length) {
    auto* spin = new QDoubleSpinBox(parent);
    const LengthUnit unit = setup.unit;
    spin->setRange(-100000, 100000);
    spin->setDecimals(length ? unitDecimals(unit) : 2);
    // Typing 125 commits once, on Enter or when the focus leaves, and not for 1, 12 and 125 in
    // turn.
    spin->setKeyboardTracking(false);
    spin->setFrame(false);
    guardWheel(spin);
    if (length) {
        spin->setSuffix(u' ' + unitSuffix(unit));
        // One whole millimetre or point at a time; the larger units move by a tenth.
        spin->setSingleStep(unit == LengthUnit::Millimetre || unit == LengthUnit::Point ? 1 : 0.1);
    }
    // The unit is copied at creation, so a field keeps converting by the unit it was built with;
    // another unit needs a new field.
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin, [=, commit = setup.commit](double value) {
        commit(length ? fromUnit(value, unit) : value);
    });
    return {spin, [=](const QVariant& value) {
                quietly(spin, [&] {
                    spin->setValue(length ? toUnit(value.toDouble(), unit) : value.toDouble());
                    spin->setSpecialValueText(value.isValid() ? QString() : QStringLiteral(" "));
                });
            }};
}

PropertyField integerField(const PropertyFieldSetup& setup, QWidget* parent) {
    auto* spin = new QSpinBox(parent);
    spin->setRange(-1000000, 1000000);
    spin->setKeyboardTracking(false);
    spin->setFrame(false);
    guardWheel(spin);
    QObject::connect(spin, &QSpinBox::valueChanged, spin,
                     [commit = setup.commit](int value) { commit(value); });
    return {spin, [spin](const QVariant& value) { quietly(spin, [&] { spin->setValue(value.toInt()); }); }};
}

// Editable for names, where the user may type one that is not among the items; otherwise the items
// are the only choices.
PropertyField choiceField(const PropertyFieldSetup& setup, QWidget* parent, const QStringList& items,
                          bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->setFrame(false);
    guardWheel(combo);
    combo->addItems(items);
    const auto commit = setup.commit;
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, commit](int) { commit(combo->currentText()); });
    // Only an editable combo box has a line edit; lineEdit() is null for the others.
    if (editable)
        QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo,
                         [combo, commit] { commit(combo->currentText()); });
    return {combo, [combo](const QVariant& value) {
                quietly(combo, [&] {
                    const QString text = value.toString();
                    // -1 when the text is not among the items, which leaves a fixed list with
                    // nothing selected.
                    const int index = combo->findText(text);
                    if (combo->isEditable())
                        combo->setEditText(text);
                    else
                        combo->setCurrentIndex(index);
                });
            }};
}

PropertyField textField(const PropertyFieldSetup& setup, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    const auto commit = setup.commit;
    // editingFinished also comes when the focus just passes through. Only typing sets the modified
    // flag, so leaving an untouched "(different)" does not overwrite the differing values.
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, commit] {
        if (edit->isModified())
            commit(edit->text());
        // Enter and the later loss of focus both end the editing; clearing the flag keeps the
        // second from committing the same text again.
        edit->setModified(false);
    });
    // A copy, since setup.def is a reference and the function returned below is called long after
    // this one has ended.
    const engine::ReportComponent::PropertyDef def = setup.def;
    QWidget* widget = withButton(edit, setup.openEditor, parent);
    return {widget, [edit, def](const QVariant& value) {
                quietly(edit, [&] {
                    // A text of several lines is edited in its window only.
                    const bool lines = value.toString().contains(u'\n');
                    edit->setText(lines ? propertyText(def, value, LengthUnit::Point) : value.toString());
                    // Were it editable, the one-line form shown here could be committed in place
                    // of the real text.
                    edit->setReadOnly(lines);
                    edit->setCursorPosition(0);
                    edit->setPlaceholderText(value.isValid() ? QString() : QStringLiteral("(different)"));
                    edit->setModified(false);
                });
            }};
}

// Colours and pictures: the value shown, changed through the editor only.
PropertyField displayField(const PropertyFieldSetup& setup, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    if (setup.openEditor)
        QObject::connect(button, &QToolButton::clicked, button, setup.openEditor);
    const engine::ReportComponent::PropertyDef def = setup.def;
    const LengthUnit unit = setup.unit;
    QWidget* widget = button;
    // The second button commits an empty byte array, which stands for no picture.
    if (def.type.kind == PropertyKind::Picture && !def.readOnly) {
        // A picture can also be taken out again.
        widget = withButton(
            button, [commit = setup.commit] { commit(QByteArray()); }, parent, QStringLiteral("✕"),
            QStringLiteral("clear"));
    }
    return {widget, [=](const QVariant& value) {
                button->setText(propertyText(def, value, unit));
                if (def.type.kind == PropertyKind::Color)
                    button->setIcon(swatch(value.value<QColor>()));
            }};
}

} // namespace

PropertyField makePropertyField(const PropertyFieldSetup& setup, QWidget* parent) {
    const auto& def = setup.def;
    PropertyField field;
    switch (def.type.kind) {
    case PropertyKind::Flag:
        field = flagField(setup, parent);
        break;
    case PropertyKind::Length:
    case PropertyKind::Number:
        field = numberField(setup, parent, def.type.kind == PropertyKind::Length);
        break;
    case PropertyKind::Integer:
        field = integerField(setup, parent);
        break;
    case PropertyKind::Choice:
        field = choiceField(setup, parent, def.type.choices, false);
        break;
    case PropertyKind::DataSetName:
    case PropertyKind::ComponentName:
        field = choiceField(setup, parent, setup.choices, true);
        break;
    case PropertyKind::Color:
    case PropertyKind::Picture:
        field = displayField(setup, parent);
        break;
    case PropertyKind::FontPart:
        // Parts of a font differ in type, so the type of the default value picks the field: a bool
        // gets a check box, a double a plain number without a unit, and anything else a text.
        if (def.defaultValue.typeId() == QMetaType::Bool)
            field = flagField(setup, parent);
        else if (def.defaultValue.typeId() == QMetaType::Double)
            field = numberField(setup, parent, false);
        else
            field = textField(setup, parent);
        break;
    default:
        field = textField(setup, parent);
    }
    // Where a button stands beside the field, the widget is the box around both, so a read-only
    // property disables the button too.
    field.widget->setEnabled(!def.readOnly);
    return field;
}

} // namespace ordexa::designer
