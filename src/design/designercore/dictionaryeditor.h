#pragma once

#include "engine/model/dictionary.h"

#include <QString>

namespace ordexa::designer {

class LayoutDocument;

// Changes to the layout's variables, each one step of the document's undo stack. A name that
// is blank, taken (in any letter case) or holds a bracket or a quote is refused, and so is an
// expression the engine's parser refuses: the error says why and nothing changes.
class DictionaryEditor {
public:
    explicit DictionaryEditor(LayoutDocument& document) : m_document(document) {}

    void add(const QString& name, const QString& expression = QString());
    void rename(const QString& name, const QString& newName);
    void setExpression(const QString& name, const QString& expression);
    void remove(const QString& name);

private:
    void checkName(const QString& name, const QString& current = QString()) const;
    int indexOf(const QString& name) const; // Exception when there is no such variable
    std::vector<engine::Dictionary::Variable> variables() const;
    // The variables as they become, as one undo step.
    void push(std::vector<engine::Dictionary::Variable> after, const QString& text);

    LayoutDocument& m_document;
};

} // namespace ordexa::designer
