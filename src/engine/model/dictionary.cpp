/*
 * Keeps variables in the order they were added; reading, setting and removing all rely on the same
 * linear, case-insensitive search by name.
 */
#include "engine/model/dictionary.h"

namespace ordexa::engine {

int Dictionary::IndexOf(const QString& name) const {
    for (size_t i = 0; i < m_variables.size(); ++i)
        if (m_variables[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QString Dictionary::Get(const QString& name) const {
    const int i = IndexOf(name);
    return i < 0 ? QString() : m_variables[size_t(i)].expression;
}

// An existing variable keeps its place and original spelling: setting "TOTAL" after "Total" only
// replaces the expression.
void Dictionary::Set(const QString& name, const QString& expression) {
    const int i = IndexOf(name);
    if (i < 0)
        m_variables.push_back({name, expression});
    else
        m_variables[size_t(i)].expression = expression;
}

bool Dictionary::Remove(const QString& name) {
    const int i = IndexOf(name);
    if (i < 0)
        return false;
    m_variables.erase(m_variables.begin() + i);
    return true;
}

// Embedded quotes are doubled, so it's becomes 'it''s' and an empty text becomes ''.
QString Dictionary::quoted(const QString& text) {
    QString doubled = text;
    doubled.replace(u'\'', QStringLiteral("''"));
    return u'\'' + doubled + u'\'';
}

} // namespace ordexa::engine
