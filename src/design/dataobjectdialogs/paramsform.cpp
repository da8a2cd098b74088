/*
 * Edits a query's parameters on a working copy, m_params, whose order matches the rows of the name
 * list. Choosing a row makes showParam() load that parameter into the widgets; changing a widget
 * makes applyChange() store it and send the whole copy to the query. reject() restores the text
 * saved in m_original at construction.
 */
#include "design/dataobjectdialogs/paramsform.h"

#include "runtime/dataobjects/kvnquery.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace ordexa::dataobjects {

TfrKVNParamsForm::TfrKVNParamsForm(TfrKVNQuery& query, std::function<QString(const QString&)> editExpression,
                                   QWidget* parent)
    : QDialog(parent), m_query(query), m_editExpression(std::move(editExpression)),
      m_original(query.property(QStringLiteral("Params")).toString()), m_params(query.parameters()),
      m_names(new QListWidget(this)), m_types(new QComboBox(this)),
      m_value(new QRadioButton(QStringLiteral("&Value:"), this)),
      m_master(new QRadioButton(QStringLiteral("Assign value from &master dataset"), this)),
      m_expression(new QLineEdit(this)) {
    setWindowTitle(query.name() + QStringLiteral(" parameters"));
    // The combo index is cast to and from ParamType, so paramTypeNames() must list the names in
    // the enum's order. Filling comes before the connections, so it triggers no applyChange().
    m_types->addItems(paramTypeNames());
    auto* pick = new QPushButton(QStringLiteral("..."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(m_names, 0, 0, 4, 1);
    layout->addWidget(m_types, 0, 1, 1, 2);
    layout->addWidget(m_value, 1, 1, 1, 2);
    layout->addWidget(m_expression, 2, 1);
    layout->addWidget(pick, 2, 2);
    layout->addWidget(m_master, 3, 1, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 3);
    for (const QueryParam& param : m_params)
        m_names->addItem(param.name);

    connect(m_names, &QListWidget::currentRowChanged, this, [this] { showParam(); });
    connect(m_types, &QComboBox::currentIndexChanged, this, [this] { applyChange(); });
    // The two radio buttons share a parent and exclude each other, so choosing the master also
    // toggles this one; one connection covers both directions.
    connect(m_value, &QRadioButton::toggled, this, [this] { applyChange(); });
    connect(m_expression, &QLineEdit::textEdited, this, [this] { applyChange(); });
    connect(pick, &QPushButton::clicked, this, [this] {
        if (m_editExpression && m_value->isChecked()) {
            // setText() doesn't emit textEdited, so the change has to be applied by hand.
            m_expression->setText(m_editExpression(m_expression->text()));
            applyChange();
        }
    });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Selected only after the connections exist, so that showParam() fills the widgets for the
    // first parameter.
    m_names->setCurrentRow(0);
}

void TfrKVNParamsForm::showParam() {
    const int row = m_names->currentRow();
    if (row < 0 || row >= int(m_params.size()))
        return;
    // Setting the type or the radio button emits change signals. Without this flag applyChange()
    // would run midway and store the previous parameter's kind or expression into this one.
    m_showing = true;
    const QueryParam& param = m_params[size_t(row)];
    m_types->setCurrentIndex(int(param.type));
    (param.kind == ParamKind::Expression ? m_value : m_master)->setChecked(true);
    m_expression->setText(param.expression);
    m_expression->setEnabled(param.kind == ParamKind::Expression);
    m_showing = false;
}

void TfrKVNParamsForm::applyChange() {
    const int row = m_names->currentRow();
    if (m_showing || row < 0 || row >= int(m_params.size()))
        return;
    QueryParam& param = m_params[size_t(row)];
    const ParamKind kind = m_value->isChecked() ? ParamKind::Expression : ParamKind::MasterValue;
    // Must come before the text is read below; otherwise a switch of kind would carry over the old
    // text.
    if (kind != param.kind)
        m_expression->clear(); // a new kind starts without an expression
    param.type = ParamType(m_types->currentIndex());
    param.kind = kind;
    param.expression = kind == ParamKind::Expression ? m_expression->text() : QString();
    m_expression->setEnabled(kind == ParamKind::Expression);
    m_query.setParameters(m_params);
}

// Escape and the close box also end in reject(), so they restore the parameters too.
void TfrKVNParamsForm::reject() {
    m_query.setProperty(QStringLiteral("Params"), m_original);
    QDialog::reject();
}

} // namespace ordexa::dataobjects
