/*
 * Turns each change to the layout's variables into one undoable step. A method checks its input,
 * edits a copy of the whole variable list and gives the copy to push, which wraps it in a
 * VariablesCommand; the dictionary is written by that command, not here. A refused change throws
 * before push, so neither the dictionary nor the undo stack is touched.
 */
#include "design/designercore/dictionaryeditor.h"

#include "design/designercore/expressioncheck.h"
#include "design/designercore/layoutcommands.h"
#include "design/designercore/layoutdocument.h"

namespace ordexa::designer {

using engine::Dictionary;

namespace {

using Variables = std::vector<Dictionary::Variable>;

void checkExpression(const QString& name, const QString& expression) {
    if (const auto problem = expressionProblem(expression))
        throw Exception(QStringLiteral("Variable %1: %2").arg(name, problem->message));
}

} // namespace

void DictionaryEditor::checkName(const QString& name, const QString& current) const {
    if (name.trimmed().isEmpty())
        throw Exception(QStringLiteral("A variable needs a name"));
    if (name != name.trimmed())
        throw Exception(
            QStringLiteral("'%1': a variable's name neither starts nor ends with a blank").arg(name));
    for (const QChar c : {u'[', u']', u'"', u'\''})
        if (name.contains(c))
            throw Exception(QStringLiteral("'%1': a variable's name holds no %2").arg(name, QString(c)));
    const Dictionary& dictionary = m_document.report().dictionary();
    // A hit that equals `current` is the variable being renamed, so changing total to Total
    // passes, while a second variable named TOTAL is refused. add leaves `current` null, so there
    // every hit counts.
    if (dictionary.IndexOf(name) >= 0 && name.compare(current, Qt::CaseInsensitive) != 0)
        throw Exception(QStringLiteral("The layout already has a variable named %1").arg(name));
}

int DictionaryEditor::indexOf(const QString& name) const {
    const int index = m_document.report().dictionary().IndexOf(name);
    if (index < 0)
        throw Exception(QStringLiteral("The layout has no variable named %1").arg(name));
    // Not negative from here on, so callers may cast it to size_t and use it on the copy from
    // variables(), which has the same order.
    return index;
}

std::vector<Dictionary::Variable> DictionaryEditor::variables() const {
    return m_document.report().dictionary().variables();
}

// QUndoStack::push takes ownership of the command and runs its redo at once, so the dictionary has
// changed on return. The command reads the old list in its constructor, so the dictionary must
// still be unchanged here.
void DictionaryEditor::push(std::vector<Dictionary::Variable> after, const QString& text) {
    m_document.undoStack().push(
        new VariablesCommand(m_document.report().dictionary(), std::move(after), text));
}

void DictionaryEditor::add(const QString& name, const QString& expression) {
    checkName(name);
    checkExpression(name, expression);
    Variables after = variables();
    after.push_back({name, expression});
    push(std::move(after), QStringLiteral("Add variable %1").arg(name));
}

void DictionaryEditor::rename(const QString& name, const QString& newName) {
    Variables after = variables();
    Dictionary::Variable& variable = after[size_t(indexOf(name))];
    // Compared with letter case, so a change of case alone is still a step, but the same name
    // leaves no empty step to undo.
    if (variable.name == newName)
        return;
    checkName(newName, variable.name);
    variable.name = newName;
    push(std::move(after), QStringLiteral("Rename variable %1").arg(name));
}

void DictionaryEditor::setExpression(const QString& name, const QString& expression) {
    Variables after = variables();
    Dictionary::Variable& variable = after[size_t(indexOf(name))];
    if (variable.expression == expression)
        return;
    checkExpression(variable.name, expression);
    variable.expression = expression;
    push(std::move(after), QStringLiteral("Change variable %1").arg(variable.name));
}

void DictionaryEditor::remove(const QString& name) {
    Variables after = variables();
    const auto removed = after.begin() + indexOf(name);
    // Read before the erase, which invalidates `removed`.
    const QString text = QStringLiteral("Delete variable %1").arg(removed->name);
    after.erase(removed);
    push(std::move(after), text);
}

} // namespace ordexa::designer
