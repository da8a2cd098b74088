#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

class DataTree;
struct SyntaxProblem;

// Shows where a text does not parse: the cursor goes to the problem's position.
void placeCursorAt(QPlainTextEdit& editor, const SyntaxProblem& problem);

// The expression editor: the expression, what it can use (the report's data sets with their
// fields, the variables, the report values, the functions by category with what each does and
// its help text), inserted at the cursor by a double click or "Insert". The engine's parser
// checks the expression as it is typed; OK refuses one that does not parse and puts the cursor
// where the problem is.
class ExpressionDialog : public QDialog {
    Q_OBJECT

public:
    ExpressionDialog(const engine::Report& report, const QString& expression, QWidget* parent = nullptr,
                     const QString& title = QString());
    QString expression() const;
    // Puts text at the cursor; `cursorBack` characters before its end the cursor stays.
    void insert(const QString& text, int cursorBack = 0);
    // Inserts what the item stands for (a field, a variable, a value, a function).
    void insertItem(QTreeWidgetItem* item);

    QPlainTextEdit* editor() const { return m_editor; }
    DataTree* dataTree() const { return m_data; }
    QTreeWidget* functions() const { return m_functions; }
    QLabel* status() const { return m_status; }
    QLabel* help() const { return m_help; }

    void accept() override;

private:
    void fillFunctions();
    void check();
    void showHelp(QTreeWidgetItem* item);

    QPlainTextEdit* m_editor;
    QLabel* m_status;
    DataTree* m_data;
    QTreeWidget* m_functions;
    QLabel* m_syntax;
    QLabel* m_help;
    QTreeWidgetItem* m_chosen = nullptr; // the entry chosen last in either list
};

} // namespace ordexa::designer
