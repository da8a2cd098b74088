/*
 * Builds a plain-text editor whose style hint and fixed pitch steer Qt's font matching when
 * Courier New is absent; Tab types a tab character.
 */
#include "design/querybuilder/widgets/sqlmemo.h"

#include <QPlainTextEdit>

namespace ordexa::querybuilder {

QPlainTextEdit* createSqlMemo(QWidget* parent, int pointSize) {
    auto* memo = new QPlainTextEdit(parent);
    QFont font(QStringLiteral("Courier New"), pointSize);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    memo->setFont(font);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setTabChangesFocus(false);
    return memo;
}

} // namespace ordexa::querybuilder
