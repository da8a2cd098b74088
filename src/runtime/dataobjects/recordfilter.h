#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

namespace ordexa::dataobjects {

// A data set's filter in the classic recordset syntax:
//   Plaats = 'Gent' AND (Bedrag > 100 OR Naam LIKE 'Jan*')
// comparisons (=, <>, <, >, <=, >=, LIKE with * or % as wildcard) of a field with a literal
// ('text', a number, #2024-01-31#, NULL), combined with AND, OR and parentheses. Field names
// that hold blanks go in brackets: [Order Date]. Texts compare without regard to case.
class RecordFilter {
public:
    using FieldValue = std::function<QVariant(const QString& field)>;
    struct Node;

    // EDatabaseError naming the filter and what is wrong with it.
    static RecordFilter parse(const QString& text);
    // `field` answers the current record's value of a field (EDatabaseError for an unknown one).
    bool matches(const FieldValue& field) const;

private:
    std::shared_ptr<const Node> m_root;
};

} // namespace ordexa::dataobjects
