#pragma once

class QPlainTextEdit;
class QWidget;

namespace ordexa::querybuilder {

// A memo for SQL: a fixed-pitch font (Courier New or its stand-in), no word wrap.
QPlainTextEdit* createSqlMemo(QWidget* parent, int pointSize);

} // namespace ordexa::querybuilder
