/*
 * Edits a text in a dialog whose extras depend on the kind of text. A plain text gets just the
 * editor; the other kinds also get a button that inserts an expression chosen in ExpressionDialog.
 * Only ExpressionText is parsed: each change refreshes the status line through problem(), and
 * accept() parses again before it lets the dialog close.
 */
#include "design/designer/texteditdialog.h"

#include "design/designer/expressiondialog.h"
#include "design/designercore/expressioncheck.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ordexa::designer {

// m_insert stays null for a plain text and m_status for anything but an ExpressionText, so users
// of insertButton() must allow for null.
TextEditDialog::TextEditDialog(const QString& title, const QString& text, DesignerDialogs::TextKind kind,
                               const engine::Report& report, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_editor(new QPlainTextEdit(text, this)) {
    setWindowTitle(title);
    resize(520, 340);
    if (kind == DesignerDialogs::TextKind::Script || kind == DesignerDialogs::TextKind::Expression)
        m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (kind != DesignerDialogs::TextKind::Plain) {
        m_insert = buttons->addButton(QStringLiteral("Insert expression…"), QDialogButtonBox::ActionRole);
        // The report is captured by reference and read at each click, so it must outlive this
        // dialog.
        connect(m_insert, &QPushButton::clicked, this, [this, &report] {
            ExpressionDialog dialog(report, QString(), this, QStringLiteral("Insert expression"));
            if (dialog.exec() == QDialog::Accepted && !dialog.expression().isEmpty())
                insertExpression(dialog.expression());
        });
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor, 1);
    if (kind == DesignerDialogs::TextKind::ExpressionText) {
        m_status = new QLabel(this);
        // Keeps QLabel from reading a message with angle brackets as rich text.
        m_status->setTextFormat(Qt::PlainText);
        m_status->setWordWrap(true);
        layout->addWidget(m_status);
        connect(m_editor, &QPlainTextEdit::textChanged, this, [this] { m_status->setText(problem()); });
        // The text was set before the connection, so its first state is shown by hand.
        m_status->setText(problem());
    }
    layout->addWidget(buttons);
}

// Parses the current text anew at each call, so the answer does not depend on an earlier check.
QString TextEditDialog::problem() const {
    if (m_kind != DesignerDialogs::TextKind::ExpressionText)
        return QString();
    const auto found = memoTextProblem(text());
    return found ? found->message : QString();
}

// On a problem the cursor goes to the place found and the dialog stays open, because
// QDialog::accept() is not reached.
void TextEditDialog::accept() {
    if (m_kind == DesignerDialogs::TextKind::ExpressionText)
        if (const auto found = memoTextProblem(text()))
            return placeCursorAt(*m_editor, *found);
    QDialog::accept();
}

QString TextEditDialog::text() const {
    return m_editor->toPlainText();
}

// Replaces the selected text, if there is some. For Total the editor receives "[Total]" in an
// ExpressionText and "Total" in the other kinds.
void TextEditDialog::insertExpression(const QString& expression) {
    // In a text the expression goes between brackets; elsewhere it stands as it is.
    m_editor->insertPlainText(m_kind == DesignerDialogs::TextKind::ExpressionText ? u'[' + expression + u']'
                                                                                  : expression);
    m_editor->setFocus();
}

} // namespace ordexa::designer
