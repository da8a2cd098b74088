/*
 * Builds the widget that edits one property and the functions that connect it to the inspector.
 * makePropertyField() picks a builder by the property's kind; the builder wires the widget's
 * signals to the setup's commit and returns functions to show a value and to fetch one still being
 * typed. An invalid QVariant stands for components that differ. Showing a value runs with the
 * widget's signals blocked, otherwise it would come back as an edit. The returned functions hold
 * plain pointers to the widgets, so they must not be called once the widget is gone.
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
#include <QToolButton>

namespace ordexa::designer {

using engine::PropertyKind;

namespace {

// A field and, beside it, a button: "..." opens the property's editor.
QWidget* withButton(QWidget* field, const std::function<void()>& action, QWidget* parent,
                    const QString& text = QStringLiteral("…"), const QString& name = QStringLiteral("open")) {
    // Without an action there is no box either, so callers must place the widget returned here and
    // keep their own pointer to the field inside it.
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
    // Returning false lets the field handle the event as usual; returning true keeps it from the
    // field after the parent has been given it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* field = static_cast<QWidget*>(watched);
        if (event->type() != QEvent::Wheel || field->hasFocus() || !field->parentWidget())
            return false;
        // The list scrolls instead.
        QCoreApplication::sendEvent(field->parentWidget(), event);
        return true;
    }
};

void guardWheel(QWidget* field) {
    // Spin boxes and combo boxes take the focus from the wheel by default, which would defeat the
    // guard's focus test. StrongFocus leaves clicking and tabbing. The field owns its guard as a
    // child object.
    field->setFocusPolicy(Qt::StrongFocus);
    field->installEventFilter(new WheelGuard(field));
}

template <typename Widget> void quietly(Widget* widget, const std::function<void()>& change) {
    // The blocker restores the earlier state when it goes out of scope, also when the change
    // throws.
    const QSignalBlocker blocker(widget);
    change();
}

QIcon swatch(const QColor& color) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // A fully transparent colour would leave the icon blank, so it gets a frame with a diagonal
    // line. With a one pixel pen, a rectangle of width 13 covers pixels 0 to 13, the whole 14
    // pixel icon.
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
    // A click, also on a box that shows the components differ, sets them all.
    QObject::connect(box, &QCheckBox::stateChanged, box,
                     [commit = setup.commit](int state) { commit(state == Qt::Checked); });
    // A mixed box is tristate and partially checked; the next state after that is checked, so the
    // first click commits true for all the components. A click commits at once, which is why the
    // pending function is left empty; callers must test it before calling.
    return {box,
            [box](const QVariant& value) {
                quietly(box, [&] {
                    box->setTristate(!value.isValid());
                    box->setCheckState(!value.isValid() ? Qt::PartiallyChecked
                                       : value.toBool() ? Qt::Checked
                                                        : Qt::Unchecked);
                });
            },
            {}};
}

// A number field that can show that the components differ: empty, and its arrows then step each
// component's own value instead of giving them all one.
class NumberSpin : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;
    std::function<void(double delta)> stepEach;

    void showMixed(bool mixed) {
        m_mixed = mixed;
        // A spin box shows its special text in place of the value when it stands at its minimum.
        // The text is a space because an empty one switches the feature off. While mixed, value()
        // is therefore the minimum and not a value of any component.
        setSpecialValueText(mixed ? QStringLiteral(" ") : QString());
        if (mixed)
            setValue(minimum());
    }
    // While mixed, the spin box's own value stays put and only the difference is passed on: two
    // steps down at a step of 0.1 give -0.2.
    void stepBy(int steps) override {
        if (m_mixed && stepEach)
            return stepEach(steps * singleStep());
        QDoubleSpinBox::stepBy(steps);
    }

protected:
    // A mixed field stands at its minimum, where the base class would disable the down arrow.
    StepEnabled stepEnabled() const override {
        return m_mixed ? (StepUpEnabled | StepDownEnabled) : QDoubleSpinBox::stepEnabled();
    }

private:
    bool m_mixed = false;
};

// Lengths in the designer's unit, numbers, and (with `integer`) whole numbers.
PropertyField numberField(const PropertyFieldSetup& setup, QWidget* parent, bool length,
                          bool integer = false) {
    auto* spin = new NumberSpin(parent);
    const LengthUnit unit = setup.unit;
    const auto toShown = [=](double value) { return length ? toUnit(value, unit) : value; };
    // The component gets a whole number as an int and a length converted back from the unit shown;
    // other numbers pass unchanged.
    const auto fromShown = [=](double value) -> QVariant {
        if (integer)
            return qRound(value);
        return length ? fromUnit(value, unit) : value;
    };
    spin->setRange(integer ? -1000000 : -100000, integer ? 1000000 : 100000);
    spin->setDecimals(integer ? 0 : length ? unitDecimals(unit) : 2);
    // Without this, typing 125 would commit 1, 12 and 125 in turn. Now valueChanged waits for
    // Enter, a step or the loss of focus, and until then the typed number can be had from the
    // pending function.
    spin->setKeyboardTracking(false);
    spin->setFrame(false);
    guardWheel(spin);
    if (length) {
        spin->setSuffix(u' ' + unitSuffix(unit));
        spin->setSingleStep(unit == LengthUnit::Millimetre || unit == LengthUnit::Point ? 1 : 0.1);
    }
    if (setup.stepEach)
        spin->stepEach = [=, stepEach = setup.stepEach](double delta) {
            stepEach(length ? fromUnit(delta, unit) : delta);
        };
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, spin,
                     [=, commit = setup.commit](double value) { commit(fromShown(value)); });
    return {spin,
            [=](const QVariant& value) {
                quietly(spin, [&] {
                    spin->showMixed(!value.isValid());
                    if (value.isValid())
                        spin->setValue(toShown(value.toDouble()));
                });
            },
            [=]() -> std::optional<QVariant> {
                QString text = spin->cleanText();
                int position = 0;
                // An empty or half typed text, such as a lone minus sign, is not a number yet and
                // is left alone.
                if (spin->validate(text, position) != QValidator::Acceptable)
                    return std::nullopt;
                const double typed = spin->valueFromText(text);
                // Compares with the rounded value in the spin box, not with the component's. With
                // two decimals 12.346 is shown as 12.35; an untouched field then reads 12.35 on
                // both sides and the rounding is not written back.
                if (typed == spin->value())
                    return std::nullopt;
                return fromShown(typed);
            }};
}

PropertyField choiceField(const PropertyFieldSetup& setup, QWidget* parent, const QStringList& items,
                          bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(editable);
    combo->setFrame(false);
    guardWheel(combo);
    combo->addItems(items);
    const auto commit = setup.commit;
    // activated comes from the user's choice and not from setCurrentIndex(), so filling or showing
    // the field does not set it off.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo, commit](int) { commit(combo->currentText()); });
    if (editable)
        QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo,
                         [combo, commit] { commit(combo->currentText()); });
    // What the field shows of the components: a typed text that differs is not handed back yet.
    auto shown = std::make_shared<QString>();
    // Both functions share one string: the first records what was last shown and the second
    // compares the current text with it.
    return {combo,
            [combo, shown](const QVariant& value) {
                quietly(combo, [&] {
                    const QString text = value.toString();
                    *shown = text;
                    if (combo->isEditable())
                        combo->lineEdit()->setPlaceholderText(
                            value.isValid() ? QString() : QStringLiteral("(different)"));
                    // A fixed list shows a blank for a value it lacks, because findText() then
                    // gives -1. An editable one shows the text itself, so a name missing from the
                    // list stays visible.
                    const int index = combo->findText(text);
                    if (combo->isEditable())
                        combo->setEditText(text);
                    else
                        combo->setCurrentIndex(index);
                });
            },
            [combo, shown]() -> std::optional<QVariant> {
                // A choice from a fixed list has already been committed when it was made, so it is
                // never pending.
                if (!combo->isEditable() || combo->currentText() == *shown)
                    return std::nullopt;
                return QVariant(combo->currentText());
            }};
}

PropertyField textField(const PropertyFieldSetup& setup, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    const auto commit = setup.commit;
    QObject::connect(edit, &QLineEdit::editingFinished, edit, [edit, commit] {
        // The modified flag is set by typing and cleared by setText(). Clearing it after the
        // commit keeps Enter followed by a loss of focus from committing twice, and merely passing
        // through the field commits nothing.
        if (edit->isModified())
            commit(edit->text());
        edit->setModified(false);
    });
    // The setup holds the definition by reference; the functions returned outlive the call, so
    // they take a copy.
    const engine::ReportComponent::PropertyDef def = setup.def;
    QWidget* widget = withButton(edit, setup.openEditor, parent);
    return {widget,
            [edit, def](const QVariant& value) {
                quietly(edit, [&] {
                    // A text of several lines is edited in its window only.
                    const bool lines = value.toString().contains(u'\n');
                    // For several lines the field holds a text from propertyText() in place of the
                    // value. Being read-only, it cannot be typed over and handed back as the
                    // value.
                    edit->setText(lines ? propertyText(def, value, LengthUnit::Point) : value.toString());
                    edit->setReadOnly(lines);
                    // A long text shows its beginning rather than its end.
                    edit->setCursorPosition(0);
                    edit->setPlaceholderText(value.isValid() ? QString() : QStringLiteral("(different)"));
                    edit->setModified(false);
                });
            },
            [edit]() -> std::optional<QVariant> {
                if (!edit->isModified() || edit->isReadOnly())
                    return std::nullopt;
                return QVariant(edit->text());
            }};
}

// A text with values to choose from, each shown with its label; any other text may be typed.
PropertyField presetField(const PropertyFieldSetup& setup, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setFrame(false);
    // Otherwise Enter would add the typed text to the list of presets.
    combo->setInsertPolicy(QComboBox::NoInsert);
    guardWheel(combo);
    // Both texts go into one arg() call, which replaces the markers in a single pass. With chained
    // calls, a format such as %2.2f would have its own %2 replaced by the label.
    for (const auto& [value, label] : setup.presets)
        combo->addItem(QStringLiteral("%1    %2").arg(value, label), value);
    const auto commit = setup.commit;
    auto shown = std::make_shared<QString>();
    // Choosing an item puts its whole line, value and label, into the edit field. The item's data
    // holds the value alone, which replaces that line before it is committed.
    QObject::connect(combo, &QComboBox::activated, combo, [combo, commit](int index) {
        const QString value = combo->itemData(index).toString();
        combo->setEditText(value);
        commit(value);
    });
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, [combo, commit, shown] {
        if (combo->currentText() != *shown)
            commit(combo->currentText());
    });
    return {combo,
            [combo, shown](const QVariant& value) {
                quietly(combo, [&] {
                    *shown = value.toString();
                    // Must come before the text is set: clearing the index also empties the edit
                    // field.
                    combo->setCurrentIndex(-1);
                    combo->setEditText(*shown);
                    combo->lineEdit()->setPlaceholderText(value.isValid() ? QString()
                                                                          : QStringLiteral("(different)"));
                });
            },
            [combo, shown]() -> std::optional<QVariant> {
                if (combo->currentText() == *shown)
                    return std::nullopt;
                return QVariant(combo->currentText());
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
    // The button beside a picture clears it by committing an empty byte array; opening the editor
    // stays with the main button.
    if (def.type.kind == PropertyKind::Picture && !def.readOnly) {
        // A picture can also be taken out again.
        widget = withButton(
            button, [commit = setup.commit] { commit(QByteArray()); }, parent, QStringLiteral("✕"),
            QStringLiteral("clear"));
    }
    return {widget,
            [=](const QVariant& value) {
                button->setText(value.isValid() ? propertyText(def, value, unit)
                                                : QStringLiteral("(different)"));
                if (def.type.kind == PropertyKind::Color)
                    button->setIcon(value.isValid() ? swatch(value.value<QColor>()) : QIcon());
            },
            {}};
}

} // namespace

// The setup is needed only during this call, as the builders copy what their functions use later.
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
        field = numberField(setup, parent, false, true);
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
    // A font part has no type of its own here, so its default value decides: a bool gives a check
    // box, a double a number, anything else a text.
    case PropertyKind::FontPart:
        if (def.defaultValue.typeId() == QMetaType::Bool)
            field = flagField(setup, parent);
        else if (def.defaultValue.typeId() == QMetaType::Double)
            field = numberField(setup, parent, false);
        else
            field = textField(setup, parent);
        break;
    default:
        field = setup.presets.isEmpty() ? textField(setup, parent) : presetField(setup, parent);
    }
    // Disabling a box disables its children too, so a read-only property's "..." button cannot be
    // pressed either.
    field.widget->setEnabled(!def.readOnly);
    return field;
}

} // namespace ordexa::designer
