#pragma once

#include "design/designercore/scriptcheck.h"

#include <QDialog>
#include <QPlainTextEdit>

class QLabel;
class QTimer;

namespace ordexa::designer {

// A script's text with line numbers in the margin; the line the engine's parser stops at is
// marked there and in the text.
class ScriptTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit ScriptTextEdit(QWidget* parent = nullptr);
    // The line (from 1) to mark; 0 marks none.
    void markLine(int line);
    int markedLine() const { return m_marked; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class LineNumberMargin;
    int marginWidth() const;
    void paintMargin(QPaintEvent* event);

    QWidget* m_margin;
    int m_marked = 0;
};

// The editor of an event script (before print, a button's click): a plain text that is checked
// with the engine's script parser while it is typed. A syntax error is shown with its message at
// its line, and OK keeps the window open until the script can run.
class ScriptEditDialog : public QDialog {
    Q_OBJECT

public:
    ScriptEditDialog(const QString& title, const QString& script, QWidget* parent = nullptr);
    QString script() const;
    ScriptTextEdit* editor() const { return m_editor; }
    QLabel* problemLabel() const { return m_problem; }
    // Checks the script now and shows the outcome; false on a syntax error.
    bool check();
    void accept() override;

private:
    ScriptTextEdit* m_editor;
    QLabel* m_problem;
    QTimer* m_checkLater;
};

} // namespace ordexa::designer
