/*
 * Edits one expression with live checking, next to two lists of what can be inserted: the report's
 * data and the functions by category. Choosing an entry in either list goes through showHelp(),
 * which remembers it in m_chosen for the Insert button and shows its syntax and help. A double
 * click or Insert ends in insertItem(), which changes the editor's text and so sets off check().
 * The same test guards accept(), so the dialog closes with OK only on an expression that parses.
 */
#include "design/designer/expressiondialog.h"

#include "design/designer/datatree.h"
#include "design/designercore/expressioncheck.h"
#include "engine/model/report.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace ordexa::designer {

namespace {

// Data roles on column 0 of a function's row, numbered upwards from Qt::UserRole to stay clear of
// Qt's own roles. Category rows leave them unset, which is how the two kinds of row are told
// apart.
enum FunctionRole { Name = Qt::UserRole, TakesArguments, Syntax, Help };

} // namespace

// A negative position leaves the cursor where it is, but the editor still gets the focus.
void placeCursorAt(QPlainTextEdit& editor, const SyntaxProblem& problem) {
    if (problem.position >= 0) {
        QTextCursor cursor = editor.textCursor();
        // Clamped to the text's length, as a cursor cannot be set beyond the end: position 12 in a
        // text of 9 characters becomes 9.
        cursor.setPosition(int(std::min<qsizetype>(problem.position, editor.toPlainText().size())));
        editor.setTextCursor(cursor);
    }
    editor.setFocus();
}

ExpressionDialog::ExpressionDialog(const engine::Report& report, const QString& expression, QWidget* parent,
                                   const QString& title)
    : QDialog(parent), m_editor(new QPlainTextEdit(expression, this)), m_status(new QLabel(this)),
      m_data(new DataTree(this)), m_functions(new QTreeWidget(this)), m_syntax(new QLabel(this)),
      m_help(new QLabel(this)) {
    setWindowTitle(title.isEmpty() ? QStringLiteral("Expression") : title);
    resize(760, 560);
    m_editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for four lines plus 12 pixels, so a line spacing of 15 gives 72. The font has to be set
    // first, as the metrics depend on it.
    m_editor->setFixedHeight(m_editor->fontMetrics().lineSpacing() * 4 + 12);
    m_editor->moveCursor(QTextCursor::End);
    // Plain text keeps characters such as < in a message from being read as markup.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_data->fill(report);
    m_functions->setColumnCount(2);
    m_functions->setHeaderLabels({QStringLiteral("Function"), QStringLiteral("Description")});
    m_functions->setColumnWidth(0, 170);
    fillFunctions();
    QFont bold = m_syntax->font();
    bold.setBold(true);
    m_syntax->setFont(bold);
    m_syntax->setTextFormat(Qt::PlainText);
    m_help->setTextFormat(Qt::PlainText);
    m_help->setWordWrap(true);
    m_help->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* sources = new QSplitter(Qt::Horizontal, this);
    sources->addWidget(m_data);
    sources->addWidget(m_functions);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The action role keeps a click from accepting or rejecting the dialog.
    QPushButton* insertButton = buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::ActionRole);
    insertButton->setObjectName(QStringLiteral("insert"));
    connect(insertButton, &QPushButton::clicked, this, [this] { insertItem(m_chosen); });
    connect(buttons, &QDialogButtonBox::accepted, this, &ExpressionDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &ExpressionDialog::check);
    connect(m_data, &QTreeWidget::itemDoubleClicked, this, &ExpressionDialog::insertItem);
    connect(m_functions, &QTreeWidget::itemDoubleClicked, this, &ExpressionDialog::insertItem);
    for (QTreeWidget* list : {static_cast<QTreeWidget*>(m_data), m_functions}) {
        connect(list, &QTreeWidget::currentItemChanged, this, &ExpressionDialog::showHelp);
        // Pressing the entry that is already current in its list does not change the current item.
        // Without this signal, going back to it from the other list would leave m_chosen on the
        // other list's entry.
        connect(list, &QTreeWidget::itemPressed, this, &ExpressionDialog::showHelp);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Expression:"), this));
    layout->addWidget(m_editor);
    layout->addWidget(m_status);
    layout->addWidget(new QLabel(QStringLiteral("Double-click to insert at the cursor:"), this));
    layout->addWidget(sources, 1);
    layout->addWidget(m_syntax);
    layout->addWidget(m_help);
    layout->addWidget(buttons);
    // The initial text was set before textChanged was connected, so its status has to be worked
    // out here.
    check();
    m_editor->setFocus();
}

void ExpressionDialog::fillFunctions() {
    for (const FunctionCategory& category : DataDictionary::functionCategories()) {
        auto* group = new QTreeWidgetItem(m_functions, {category.name});
        // Enabled but not selectable: a category is a heading that can be opened, not an entry to
        // insert.
        group->setFlags(Qt::ItemIsEnabled);
        for (const FunctionEntry& function : category.functions) {
            auto* item = new QTreeWidgetItem(group, {function.name, function.description});
            item->setData(0, Name, function.name);
            item->setData(0, TakesArguments, function.takesArguments);
            item->setData(0, Syntax, function.syntax);
            item->setData(0, Help, function.help);
            item->setToolTip(0, function.help);
            item->setToolTip(1, function.help);
        }
    }
}

QString ExpressionDialog::expression() const {
    return m_editor->toPlainText();
}

// Replaces the selected text, if there is some. With "Sum()" and a cursorBack of 1 the cursor ends
// up between the parentheses.
void ExpressionDialog::insert(const QString& text, int cursorBack) {
    QTextCursor cursor = m_editor->textCursor();
    cursor.insertText(text);
    cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor, cursorBack);
    // textCursor() returns a copy, so the moved cursor has to be handed back to the editor.
    m_editor->setTextCursor(cursor);
    m_editor->setFocus();
}

// The item is null when Insert is clicked before an entry was chosen.
void ExpressionDialog::insertItem(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (item->treeWidget() == m_functions) {
        const QString name = item->data(0, Name).toString();
        // With arguments the cursor goes inside the parentheses, without them it goes behind.
        if (!name.isEmpty())
            insert(name + QStringLiteral("()"), item->data(0, TakesArguments).toBool() ? 1 : 0);
        // Category rows leave here too, so they are never looked up as data items.
        return;
    }
    const auto data = DataTree::dataItemOf(item);
    if (data && !data->expression().isEmpty())
        insert(data->expression());
}

void ExpressionDialog::showHelp(QTreeWidgetItem* item) {
    m_chosen = item;
    // Category rows have no Name and take the path below instead.
    if (item && item->treeWidget() == m_functions && !item->data(0, Name).isNull()) {
        m_syntax->setText(item->data(0, Syntax).toString());
        m_help->setText(item->data(0, Help).toString());
        return;
    }
    const auto data = DataTree::dataItemOf(item);
    m_syntax->setText(data ? data->expression() : QString());
    // Of the data entries, only variables show their second column as help; for others the label
    // is cleared.
    m_help->setText(data && data->kind == DataItem::Kind::Variable ? item->text(1) : QString());
}

void ExpressionDialog::check() {
    const auto problem = expressionProblem(expression());
    m_status->setText(problem ? problem->message : QStringLiteral("The expression is correct."));
    // Changes a copy of the label's palette, so its other colours are kept.
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, problem ? QColor(0xb0, 0x10, 0x10) : QColor(0x20, 0x70, 0x20));
    m_status->setPalette(palette);
}

// On a problem the dialog stays open with the message shown and the cursor moved to it.
void ExpressionDialog::accept() {
    const auto problem = expressionProblem(expression());
    if (!problem)
        return QDialog::accept();
    m_status->setText(problem->message);
    placeCursorAt(*m_editor, *problem);
}

} // namespace ordexa::designer
