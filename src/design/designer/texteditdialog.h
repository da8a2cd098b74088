#pragma once

#include "design/designer/designerdialogs.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ordexa::designer {

// A text in a window of its own: a memo's text with an "Insert expression" button that puts
// "[expression]" from the expression editor at the cursor (its expressions checked by the
// engine's parser: OK refuses one that does not parse), an expression, a script, or a plain
// text of several lines.
class TextEditDialog : public QDialog {
    Q_OBJECT

public:
    TextEditDialog(const QString& title, const QString& text, DesignerDialogs::TextKind kind,
                   const engine::Report& report, QWidget* parent = nullptr);
    QString text() const;
    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* insertButton() const { return m_insert; }
    // What "Insert expression" puts at the cursor once the expression is chosen.
    void insertExpression(const QString& expression);
    // Why the memo's text does not parse; empty when it does.
    QString problem() const;

    void accept() override;

private:
    DesignerDialogs::TextKind m_kind;
    QPlainTextEdit* m_editor;
    QPushButton* m_insert = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace ordexa::designer
