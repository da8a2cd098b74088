#pragma once

#include <QDialog>

class QLineEdit;
class QTreeWidget;

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// A simple expression editor: the expression, and what it can use (the fields of the report's
// data sets, the layout's variables, the functions, the report's own values), inserted at the
// cursor with a double click.
class ExpressionDialog : public QDialog {
    Q_OBJECT

public:
    ExpressionDialog(const engine::Report& report, const QString& expression, QWidget* parent = nullptr);
    QString expression() const;
    // What a double click on an entry inserts ("_Job.\"Klant\"", "PAGE#", "SUM()").
    void insert(const QString& text);
    QTreeWidget* sources() const { return m_sources; }

private:
    void fillSources(const engine::Report& report);

    QLineEdit* m_expression;
    QTreeWidget* m_sources;
};

} // namespace ordexa::designer
