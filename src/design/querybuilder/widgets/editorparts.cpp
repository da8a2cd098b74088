/*
 * Builds the SQL memo and the tool buttons that the editor forms share, so that they look alike.
 */
#include "design/querybuilder/widgets/editorparts.h"

#include <QIcon>
#include <QPlainTextEdit>
#include <QToolButton>

namespace ordexa::querybuilder {

QPlainTextEdit* createSqlMemo(QWidget* parent, int pointSize) {
    auto* memo = new QPlainTextEdit(parent);
    QFont font(QStringLiteral("Courier New"), pointSize);
    // The style hint guides Qt to another typewriter font where the named family isn't installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    return memo;
}

QToolButton* createToolButton(const QString& name, const QString& text, const QString& hint,
                              const QIcon& icon) {
    // Made without a parent: the caller's layout or toolbar must take it over.
    auto* button = new QToolButton;
    button->setObjectName(name);
    button->setText(text);
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    return button;
}

} // namespace ordexa::querybuilder
