/*
 * Registers how the settings saver reads and writes Qt widgets: control class names first, then
 * getter and setter pairs for labels and list-like widgets. Values travel as QVariant, and fonts
 * and colors are converted to plain storable forms by the functions at the end. Where one property
 * depends on another, as a chosen text depends on the items, the items have to be set first.
 */
#include "config/widgets/widgetbindings.h"

#include "config/controlbinding.h"
#include "config/widgets/checklistbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace ordexa {

namespace {

// Wraps a typed getter and setter in functions that take a plain QObject and registers them under
// the widget's Qt class name. The static casts are unchecked, so they may be called only with an
// object that is a Widget.
template <typename Widget, typename Get, typename Set>
void bind(const QString& propName, ValueKind kind, Get get, Set set) {
    registerControlProperty(
        Widget::staticMetaObject.className(), propName, kind,
        {[get](const QObject* o) { return QVariant::fromValue(get(static_cast<const Widget*>(o))); },
         [set](QObject* o, const QVariant& v) { set(static_cast<Widget*>(o), v); }});
}

QStringList comboItems(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

QStringList listItems(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

void bindLabel() {
    bind<QLabel>(
        QStringLiteral("CAPTION"), ValueKind::String, [](const QLabel* l) { return l->text(); },
        [](QLabel* l, const QVariant& v) { l->setText(v.toString()); });
    bind<QLabel>(
        QStringLiteral("COLOR"), ValueKind::Integer,
        [](const QLabel* l) { return toColorValue(l->palette().color(QPalette::Window)); },
        [](QLabel* l, const QVariant& v) {
            // The palette is copied, changed in one role and set again, which keeps the label's
            // other colors.
            QPalette palette = l->palette();
            palette.setColor(QPalette::Window, fromColorValue(v.toInt()));
            l->setPalette(palette);
        });
    bind<QLabel>(
        QStringLiteral("FONT"), ValueKind::Font,
        [](const QLabel* l) { return toFontValue(l->font(), l->palette().color(QPalette::WindowText)); },
        [](QLabel* l, const QVariant& v) {
            const auto value = v.value<FontValue>();
            l->setFont(toQFont(value, l->font()));
            QPalette palette = l->palette();
            palette.setColor(QPalette::WindowText, fromColorValue(value.color));
            l->setPalette(palette);
        });
}

void bindLists() {
    bind<QComboBox>(QStringLiteral("ITEMS"), ValueKind::StringList, comboItems,
                    [](QComboBox* c, const QVariant& v) {
                        // Clearing also drops the current choice, so TEXT must be set after ITEMS
                        // or it is lost.
                        c->clear();
                        c->addItems(v.toStringList());
                    });
    bind<QComboBox>(
        QStringLiteral("TEXT"), ValueKind::String, [](const QComboBox* c) { return c->currentText(); },
        [](QComboBox* c, const QVariant& v) {
            // An editable box accepts a text that is not among its items. A fixed list can only
            // select, and an unknown text gives index -1, which leaves nothing chosen. The match
            // ignores case, so "a4" selects "A4".
            if (c->isEditable())
                c->setEditText(v.toString());
            else
                c->setCurrentIndex(c->findText(v.toString(), Qt::MatchFixedString));
        });
    bind<QListWidget>(QStringLiteral("ITEMS"), ValueKind::StringList, listItems,
                      [](QListWidget* l, const QVariant& v) {
                          l->clear();
                          l->addItems(v.toStringList());
                      });
    bind<QListWidget>(
        QStringLiteral("TEXT"), ValueKind::String,
        [](const QListWidget* l) { return l->currentItem() ? l->currentItem()->text() : QString(); },
        [](QListWidget* l, const QVariant& v) {
            // An unknown text clears the current item, and of several equal items the first is
            // taken.
            const auto found = l->findItems(v.toString(), Qt::MatchFixedString);
            l->setCurrentItem(found.isEmpty() ? nullptr : found.first());
        });
    bind<CheckListBox>(
        QStringLiteral("ITEMS"), ValueKind::StringList, [](const CheckListBox* c) { return c->items(); },
        [](CheckListBox* c, const QVariant& v) { c->setItems(v.toStringList()); });
    // ITEMS is registered twice for this class, told apart by the value kind: once for the texts
    // and once for the check states. The states have to be applied after the texts, since setting
    // the texts unchecks the rows.
    bind<CheckListBox>(
        QStringLiteral("ITEMS"), ValueKind::CheckStates, [](const CheckListBox* c) { return c->states(); },
        [](CheckListBox* c, const QVariant& v) { c->setStates(v.value<QList<int>>()); });
    bind<QPlainTextEdit>(
        QStringLiteral("LINES"), ValueKind::StringList,
        [](const QPlainTextEdit* m) {
            const QString text = m->toPlainText();
            // Splitting an empty text would give a list with one empty line, so it is turned into
            // an empty list instead. A final line break survives: "a" followed by a break becomes
            // "a" and an empty line, and joins back to the same text.
            return text.isEmpty() ? QStringList() : text.split(u'\n');
        },
        [](QPlainTextEdit* m, const QVariant& v) { m->setPlainText(v.toStringList().join(u'\n')); });
}

} // namespace

void registerWidgetBindings() {
    // Later calls return at once, so the classes and properties are registered a single time.
    static bool done = false;
    if (done)
        return;
    done = true;
    registerControlClass("QLineEdit", QStringLiteral("TEDIT"));
    registerControlClass("QCheckBox", QStringLiteral("TCHECKBOX"));
    registerControlClass("QRadioButton", QStringLiteral("TRADIOBUTTON"));
    // Both spin box classes share one control class name, so that name alone does not tell which
    // Qt class a control has.
    registerControlClass("QSpinBox", QStringLiteral("TRXSPINEDIT"));
    registerControlClass("QDoubleSpinBox", QStringLiteral("TRXSPINEDIT"));
    registerControlClass("QComboBox", QStringLiteral("TCOMBOBOX"));
    registerControlClass("QPlainTextEdit", QStringLiteral("TMEMO"));
    registerControlClass("QLabel", QStringLiteral("TLABEL"));
    registerControlClass("QListWidget", QStringLiteral("TLISTBOX"));
    bindLabel();
    bindLists();
}

// The size is taken in points, and Qt reports -1 for a font that was sized in pixels.
FontValue toFontValue(const QFont& font, const QColor& color) {
    return {font.family(), font.pointSize(), toColorValue(color), font.bold(),
            font.italic(), font.underline(), font.strikeOut()};
}

QFont toQFont(const FontValue& value, QFont base) {
    base.setFamily(value.name);
    // A size of zero or less, such as the -1 of a pixel-sized font, is not a valid point size. The
    // base font then keeps its own size.
    if (value.size > 0)
        base.setPointSize(value.size);
    base.setBold(value.bold);
    base.setItalic(value.italic);
    base.setUnderline(value.underline);
    base.setStrikeOut(value.strikeOut);
    return base;
}

// Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB notation. The
// value 0x336699 gives red 0x99, green 0x66 and blue 0x33, and bits above the third byte are
// ignored.
QColor fromColorValue(int color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// The inverse of fromColorValue; transparency is not kept.
int toColorValue(const QColor& color) {
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace ordexa
