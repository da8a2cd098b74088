/*
 * Places a line edit and a small button side by side and passes their signals on as its own, while
 * the text itself lives only in the line edit.
 */
#include "config/widgets/buttonedit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace ordexa {

ButtonEdit::ButtonEdit(QWidget* parent) : QWidget(parent), m_edit(new QLineEdit(this)) {
    auto* button = new QToolButton(this);
    button->setText(QStringLiteral("..."));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit);
    layout->addWidget(button);
    // Focus given to the whole widget, by tab or by code, lands in the text field.
    setFocusProxy(m_edit);
    connect(m_edit, &QLineEdit::textChanged, this, &ButtonEdit::textChanged);
    connect(button, &QToolButton::clicked, this, &ButtonEdit::ButtonClicked);
}

QString ButtonEdit::text() const {
    return m_edit->text();
}

void ButtonEdit::setText(const QString& text) {
    m_edit->setText(text);
}

} // namespace ordexa
