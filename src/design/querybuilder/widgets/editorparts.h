#pragma once

#include <QString>

class QIcon;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace ordexa::querybuilder {

// A memo for SQL: a fixed-pitch font (Courier New or its stand-in), no word wrap.
QPlainTextEdit* createSqlMemo(QWidget* parent, int pointSize);

// A flat tool button with its text beside its icon (the text alone without one) and a hint.
QToolButton* createToolButton(const QString& name, const QString& text, const QString& hint,
                              const QIcon& icon);

} // namespace ordexa::querybuilder
