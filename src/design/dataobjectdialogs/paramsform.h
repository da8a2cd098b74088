#pragma once

#include "runtime/dataobjects/queryparameters.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace ordexa::dataobjects {

class TfrKVNQuery;

// Edits a query's parameters: type, and either an expression or the master data set's value.
// Changes apply to the query at once; Cancel puts back what it had before.
class TfrKVNParamsForm : public QDialog {
    Q_OBJECT
public:
    // `editExpression` is the designer's expression dialog (it gets and returns the text).
    TfrKVNParamsForm(TfrKVNQuery& query, std::function<QString(const QString&)> editExpression,
                     QWidget* parent = nullptr);

    QListWidget* names() const { return m_names; }
    QComboBox* types() const { return m_types; }
    QRadioButton* valueChoice() const { return m_value; }
    QRadioButton* masterChoice() const { return m_master; }
    QLineEdit* expression() const { return m_expression; }

    void reject() override;

private:
    void showParam();
    void applyChange();

    TfrKVNQuery& m_query;
    std::function<QString(const QString&)> m_editExpression;
    QString m_original;
    std::vector<QueryParam> m_params;
    bool m_showing = false;
    QListWidget* m_names;
    QComboBox* m_types;
    QRadioButton* m_value;
    QRadioButton* m_master;
    QLineEdit* m_expression;
};

} // namespace ordexa::dataobjects
