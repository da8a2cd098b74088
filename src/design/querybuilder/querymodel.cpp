/*
 * Implements the name matching of the query model: which table a qualifier means, and which
 * aggregate a function name means. Comparison ignores case throughout.
 */
#include "design/querybuilder/querymodel.h"

namespace ordexa::querybuilder {

namespace {

// The number of parts must agree too: {"orders"} does not match {"dbo", "orders"}.
bool sameParts(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].compare(b[i], Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// The order must follow enum Aggregate, because both conversions below use the position as the
// enum's value: COUNT at 1 is Aggregate::Count.
const QStringList& aggregateNames() {
    static const QStringList names{QString(),
                                   QStringLiteral("COUNT"),
                                   QStringLiteral("SUM"),
                                   QStringLiteral("MIN"),
                                   QStringLiteral("MAX"),
                                   QStringLiteral("AVG")};
    return names;
}

} // namespace

std::vector<ColumnInfo> columnsNamed(const QStringList& names) {
    std::vector<ColumnInfo> columns;
    for (const QString& name : names)
        columns.push_back({name, {}, false, false});
    return columns;
}

QString aggregateName(Aggregate aggregate) {
    return aggregateNames().value(int(aggregate));
}

Aggregate aggregateNamed(const QString& name) {
    const qsizetype index = name.isEmpty() ? -1 : aggregateNames().indexOf(name.toUpper());
    return index < 0 ? Aggregate::None : Aggregate(index);
}

bool QueryTable::answersTo(const QStringList& qualifier) const {
    if (!alias.isEmpty())
        return sameParts(qualifier, {alias});
    // Either the whole name or just its last part matches; {"a", "b", "c"} does not answer to
    // {"b", "c"}.
    return sameParts(qualifier, name) || (!name.isEmpty() && sameParts(qualifier, {name.last()}));
}

int QueryModel::findTable(const QStringList& qualifier, int count) const {
    // A negative `count` means all tables; a larger one than there are is cut to the size.
    const int end = count < 0 ? int(tables.size()) : std::min(count, int(tables.size()));
    for (int i = end - 1; i >= 0; --i)
        if (tables[size_t(i)].answersTo(qualifier))
            return i;
    return -1;
}

} // namespace ordexa::querybuilder
