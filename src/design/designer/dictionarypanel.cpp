/*
 * Puts a row of text buttons above a tree of the report's data and keeps the two in step with the
 * document. Each command takes the variable from the tree's current row, asks the user through the
 * dialogs and hands the edit to a DictionaryEditor made for that one call. The tree is not touched
 * by the edit itself: it is filled again when the document signals a change, and the buttons are
 * then enabled or disabled to suit the current row.
 */
#include "design/designer/dictionarypanel.h"

#include "design/designer/datatree.h"
#include "design/designer/designerdialogs.h"
#include "design/designercore/dictionaryeditor.h"
#include "design/designercore/layoutdocument.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

namespace ordexa::designer {

DictionaryPanel::DictionaryPanel(LayoutDocument& document, DesignerDialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_document(document), m_dialogs(dialogs), m_tree(new DataTree(this)) {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const std::pair<const char*, std::pair<const char*, void (DictionaryPanel::*)()>> commands[] = {
        {"add-variable", {"Add", &DictionaryPanel::addVariable}},
        {"edit-variable", {"Edit…", &DictionaryPanel::editVariable}},
        {"rename-variable", {"Rename…", &DictionaryPanel::renameVariable}},
        {"delete-variable", {"Delete", &DictionaryPanel::deleteVariable}},
    };
    for (const auto& [name, command] : commands) {
        QAction* action = bar->addAction(QString::fromUtf8(command.first));
        connect(action, &QAction::triggered, this, command.second);
        // The object name is the key by which command() finds the action again, so it has to be
        // set before the first refresh().
        action->setObjectName(QString::fromLatin1(name));
        // The ellipsis is dropped for the tool tip: "Edit…" becomes "Edit variable".
        action->setToolTip(QStringLiteral("%1 variable").arg(QString::fromUtf8(command.first).remove(u'…')));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(bar);
    layout->addWidget(m_tree, 1);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &DictionaryPanel::updateCommands);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (!currentVariable().isEmpty())
            editVariable();
    });
    connect(&m_document, &LayoutDocument::changed, this, &DictionaryPanel::refresh);
    refresh();
}

// The actions are children of the tool bar, not of the panel; findChild searches all levels below,
// and gives null for an unknown name.
QAction* DictionaryPanel::command(const QString& name) const {
    return findChild<QAction*>(name);
}

void DictionaryPanel::refresh() {
    m_tree->fill(m_document.report(), m_document.sampleJob());
    updateCommands();
}

// An empty string stands for "no variable": nothing is current, or the row is of another kind.
QString DictionaryPanel::currentVariable() const {
    const auto item = m_tree->currentDataItem();
    return item && item->kind == DataItem::Kind::Variable ? item->name : QString();
}

void DictionaryPanel::updateCommands() {
    const bool variable = !currentVariable().isEmpty();
    // Adding needs no current row, so it stays enabled. The names must match those given in the
    // constructor, as the result is used without a null check.
    for (const char* name : {"edit-variable", "rename-variable", "delete-variable"})
        command(QString::fromLatin1(name))->setEnabled(variable);
}

// Only Exception is caught. After a failure run() returns normally, so the caller goes on with its
// next line.
void DictionaryPanel::run(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const Exception& error) {
        m_dialogs.showFailure(error);
    }
}

void DictionaryPanel::addVariable() {
    const auto name = m_dialogs.askName(QStringLiteral("New variable"), QString());
    if (!name)
        return;
    run([&] { DictionaryEditor(m_document).add(*name); });
    // Finds the row only once the tree has been filled with the new name; without one the current
    // row stays.
    if (QTreeWidgetItem* item = m_tree->itemFor({DataItem::Kind::Variable, {}, *name}))
        m_tree->setCurrentItem(item);
}

void DictionaryPanel::editVariable() {
    // Taken before the dialog opens, so the edit goes to this variable whatever row is current
    // afterwards.
    const QString name = currentVariable();
    if (name.isEmpty())
        return;
    const QString current = m_document.report().dictionary().Get(name);
    if (const auto expression =
            m_dialogs.editText(QStringLiteral("Variable %1").arg(name), current,
                               DesignerDialogs::TextKind::Expression, m_document.report()))
        run([&] { DictionaryEditor(m_document).setExpression(name, *expression); });
}

void DictionaryPanel::renameVariable() {
    const QString name = currentVariable();
    if (name.isEmpty())
        return;
    const auto newName = m_dialogs.askName(QStringLiteral("Rename variable"), name);
    if (!newName)
        return;
    run([&] { DictionaryEditor(m_document).rename(name, *newName); });
    if (QTreeWidgetItem* item = m_tree->itemFor({DataItem::Kind::Variable, {}, *newName}))
        m_tree->setCurrentItem(item);
}

void DictionaryPanel::deleteVariable() {
    const QString name = currentVariable();
    if (!name.isEmpty())
        run([&] { DictionaryEditor(m_document).remove(name); });
}

} // namespace ordexa::designer
