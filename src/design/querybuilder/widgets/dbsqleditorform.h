#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace ordexa::querybuilder {

class SqlEditorPrompts;
class Tzrfr_KVNDBSQLEditorForm;

// The SQL text editor of a query object: the statement as plain text, loaded from and saved to
// files, with the clipboard, and the query builder one button away. Ctrl+Enter ends it with OK,
// Escape with Cancel. It owns one hidden query builder editor for its whole life.
class TfrDBSQLEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TfrDBSQLEditorForm(SqlEditorPrompts& prompts, QWidget* parent = nullptr);

    Tzrfr_KVNDBSQLEditorForm& builder() const { return *m_builder; }
    QString sql() const;
    void setSql(const QString& sql);

    // The commands of the buttons.
    void loadFromFile();
    void saveToFile();
    void openBuilder();

    QToolButton* OpenBtn;
    QToolButton* SaveBtn;
    QToolButton* CutBtn;
    QToolButton* CopyBtn;
    QToolButton* PasteBtn;
    QPushButton* SQLBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QWidget* MemoPanel;
    QPlainTextEdit* Memo;

private:
    QToolButton* toolButton(const QString& name, const QString& text, const QString& themeIcon,
                            int fallbackIcon);

    SqlEditorPrompts& m_prompts;
    Tzrfr_KVNDBSQLEditorForm* m_builder;
};

} // namespace ordexa::querybuilder
