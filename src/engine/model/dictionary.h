#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ordexa::engine {

// The layout's variables: a name and an expression text each (a text value is stored as a quoted
// string literal), names matched without regard to case; and the data sets hidden from layouts.
class Dictionary {
public:
    struct Variable {
        QString name;
        QString expression;
    };

    int IndexOf(const QString& name) const; // -1 when absent
    QString Get(const QString& name) const; // empty when absent
    // Sets the variable, adding it when absent.
    void Set(const QString& name, const QString& expression);
    void Add(const QString& name, const QString& expression) { Set(name, expression); }
    bool Remove(const QString& name);
    const std::vector<Variable>& variables() const { return m_variables; }
    void clearVariables() { m_variables.clear(); }

    QStringList& DisabledDatasets() { return m_disabled; }
    const QStringList& DisabledDatasets() const { return m_disabled; }
    bool isDisabled(const QString& dataset) const {
        return m_disabled.contains(dataset, Qt::CaseInsensitive);
    }

    // The expression text that stands for a text value.
    static QString quoted(const QString& text);

private:
    std::vector<Variable> m_variables;
    QStringList m_disabled;
};

} // namespace ordexa::engine
