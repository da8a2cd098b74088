/*
 * Writes a QueryModel as a SELECT statement. generateSql() joins the clauses in the order SQL
 * requires; the optional ones bring their own leading line break or come back empty. Columns are
 * written by columnValueSql(), or by columnSql() where the aggregate belongs around the value.
 * Table and field names pass through the dialect's quoting, while calculated expressions and
 * conditions are already SQL and are copied as they are.
 */
#include "design/querybuilder/sqlgenerator.h"

#include "design/querybuilder/conditionoperators.h"
#include "design/querybuilder/sqltext.h"

#include <algorithm>

namespace ordexa::querybuilder {

namespace {

// "*" is left unquoted, since quotes would turn it into the name of a column. `quoted` forces
// quotes; otherwise quoteIdentifier() handles the name.
QString fieldSql(const QStringList& qualifier, const QString& field, const SqlDialect& dialect,
                 bool quoted = false) {
    const QString name = field == u"*" ? field
                         : quoted      ? dialect.quoted(field)
                                       : quoteIdentifier(field, dialect);
    return qualifier.isEmpty() ? name : quoteName(qualifier, dialect) + u'.' + name;
}

QString selectList(const QueryModel& model, const SqlDialect& dialect) {
    QStringList items;
    for (const QueryColumn& column : model.columns) {
        if (!column.output)
            continue;
        QString item = columnSql(column, dialect);
        if (!column.alias.isEmpty())
            item += QStringLiteral(" AS ") + quoteIdentifier(column.alias, dialect);
        items << item;
    }
    // A select list cannot be empty, so with no column shown the statement selects everything.
    if (items.isEmpty())
        items << QStringLiteral("*");
    return (model.distinct ? QStringLiteral("SELECT DISTINCT ") : QStringLiteral("SELECT ")) +
           items.join(QStringLiteral(", "));
}

QString tableSql(const QueryTable& table, const SqlDialect& dialect) {
    const QString name = quoteName(table.name, dialect);
    return table.alias.isEmpty() ? name : name + u' ' + quoteIdentifier(table.alias, dialect);
}

// Uses the alias when there is one, because SQL then no longer accepts the table's own name as
// qualifier. `end.table` must be a valid index.
QString joinEndSql(const QueryModel& model, const JoinEnd& end, const SqlDialect& dialect) {
    return fieldSql(model.tables[size_t(end.table)].reference(), end.field, dialect);
}

// The JOIN keywords for table `joined` by `join`, the other end being a table placed before it.
QString joinKeywords(const QueryJoin& join, int joined) {
    // The kind is stored relative to the join's left and right ends, but the keywords depend on
    // which table is written first. For a LeftOuter join from orders to customers, "orders LEFT
    // OUTER JOIN customers" becomes "customers RIGHT OUTER JOIN orders" when customers comes
    // first.
    const bool leftIsNew = join.left.table == joined;
    switch (join.kind) {
    case JoinKind::Inner:
        return QStringLiteral("INNER JOIN");
    case JoinKind::FullOuter:
        return QStringLiteral("FULL OUTER JOIN");
    case JoinKind::LeftOuter:
        return leftIsNew ? QStringLiteral("RIGHT OUTER JOIN") : QStringLiteral("LEFT OUTER JOIN");
    case JoinKind::RightOuter:
        return leftIsNew ? QStringLiteral("LEFT OUTER JOIN") : QStringLiteral("RIGHT OUTER JOIN");
    }
    return {};
}

// Tables in diagram order, except that a table joined to one already written comes before one
// that is not: every ON then names tables written before it.
QString fromClause(const QueryModel& model, const SqlDialect& dialect) {
    const int count = int(model.tables.size());
    std::vector<bool> placed(size_t(count), false);
    // Collects the joins between `table` and tables already written; these can go into its ON
    // clause.
    const auto linksToPlaced = [&](int table) {
        std::vector<const QueryJoin*> links;
        for (const QueryJoin& join : model.joins) {
            const int other = join.left.table == table    ? join.right.table
                              : join.right.table == table ? join.left.table
                                                          : -1;
            if (other >= 0 && other != table && placed[size_t(other)])
                links.push_back(&join);
        }
        return links;
    };
    // Needs at least one table, which generateSql() checks.
    QString from = QStringLiteral("FROM ") + tableSql(model.tables[0], dialect);
    placed[0] = true;
    // Each round writes one table and searches again from the start. With tables A, B, C and joins
    // A-C and C-B, B has no link to A yet, so C is written first and B then joins to C.
    for (int written = 1; written < count; ++written) {
        int next = -1;
        std::vector<const QueryJoin*> links;
        for (int table = 0; table < count && next < 0; ++table) {
            if (placed[size_t(table)])
                continue;
            links = linksToPlaced(table);
            if (!links.empty())
                next = table;
        }
        // No remaining table links to a written one, so the first unwritten table starts a new
        // comma-separated entry. Tables joined to it can follow in later rounds.
        if (next < 0) {
            next = int(std::find(placed.begin(), placed.end(), false) - placed.begin());
            from += QStringLiteral(", ") + tableSql(model.tables[size_t(next)], dialect);
        } else {
            // All links to written tables go into one ON, combined with AND, as with a key of two
            // fields. The table gets a single JOIN, whose keywords come from the first link.
            QStringList equalities;
            for (const QueryJoin* join : links)
                equalities << joinEndSql(model, join->left, dialect) + QStringLiteral(" = ") +
                                  joinEndSql(model, join->right, dialect);
            // The three texts are passed in one arg() call, which replaces them together; with
            // chained calls, a "%1" inside a name would be taken for a placeholder.
            from +=
                QStringLiteral("\n  %1 %2 ON %3")
                    .arg(joinKeywords(*links.front(), next), tableSql(model.tables[size_t(next)], dialect),
                         equalities.join(QStringLiteral(" AND ")));
        }
        placed[size_t(next)] = true;
    }
    return from;
}

// Rows still being filled in are left out of the SQL. The range check on `op` also protects the
// unchecked indexing in conditionSql(), which must be called for complete conditions only.
bool isComplete(const QueryCondition& condition) {
    if (condition.field.trimmed().isEmpty() || condition.op < 0 ||
        condition.op >= int(conditionOperators().size()))
        return false;
    const int operands = conditionOperators()[size_t(condition.op)].operandCount();
    return (operands < 1 || !condition.value.trimmed().isEmpty()) &&
           (operands < 2 || !condition.value2.trimmed().isEmpty());
}

QString conditionSql(const QueryCondition& condition) {
    const ConditionOperator& op = conditionOperators()[size_t(condition.op)];
    QString text = condition.field.trimmed() + u' ' + op.caption;
    switch (op.operands) {
    case ConditionOperator::Operands::None:
        break;
    case ConditionOperator::Operands::One:
        text += u' ' + condition.value.trimmed();
        break;
    case ConditionOperator::Operands::List:
        text += QStringLiteral(" (") + condition.value.trimmed() + u')';
        break;
    case ConditionOperator::Operands::Two:
        text += u' ' + condition.value.trimmed() + QStringLiteral(" AND ") + condition.value2.trimmed();
        break;
    }
    return text;
}

// "\nWHERE ..." or "\nHAVING ...": the complete conditions; nothing when there are none.
QString conditionsClause(const QString& keyword, const std::vector<QueryCondition>& conditions) {
    QString where;
    int depth = 0;
    const QueryCondition* previous = nullptr;
    // A skipped row takes its parentheses and its connective with it, so the depth is counted over
    // the written rows only.
    for (const QueryCondition& condition : conditions) {
        if (!isComplete(condition))
            continue;
        // The connective comes from the last written row. With a row A followed by Or, an
        // incomplete row and a row C, the result is "A OR C", whatever the incomplete row says.
        if (previous)
            where += previous->next == Connective::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
        const int open = std::max(0, condition.openParens);
        where += QString(open, u'(') + conditionSql(condition);
        depth += open;
        // Closes no more than are open: with a depth of 1, closeParens 3 writes one. The depth
        // thus never drops below zero, which the clamp needs as its upper bound.
        const int close = std::clamp(condition.closeParens, 0, depth);
        where += QString(close, u')');
        depth -= close;
        previous = &condition;
    }
    if (where.isEmpty())
        return {};
    // Parentheses still open are closed at the end, for instance when the row that should close
    // them was incomplete.
    return u'\n' + keyword + u' ' + where + QString(depth, u')');
}

// Writes the value without its aggregate, as SQL does not allow an aggregate call as a group key.
// Hidden columns count too.
QString groupByClause(const QueryModel& model, const SqlDialect& dialect) {
    QStringList items;
    for (const QueryColumn& column : model.columns)
        if (column.groupBy)
            items << columnValueSql(column, dialect);
    return items.isEmpty() ? QString() : QStringLiteral("\nGROUP BY ") + items.join(QStringLiteral(", "));
}

QString orderByClause(const QueryModel& model, const SqlDialect& dialect) {
    std::vector<const QueryColumn*> sorted;
    for (const QueryColumn& column : model.columns)
        if (column.sort != SortDirection::None)
            sorted.push_back(&column);
    if (sorted.empty())
        return {};
    // The stable sort keeps columns with an equal sortOrder in the order of the grid.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QueryColumn* a, const QueryColumn* b) { return a->sortOrder < b->sortOrder; });
    QStringList items;
    // Sorts by the full expression, aggregate included, so a hidden column can be sorted by as
    // well: SUM(total) DESC.
    for (const QueryColumn* column : sorted)
        items << columnSql(*column, dialect) +
                     (column->sort == SortDirection::Descending ? QStringLiteral(" DESC") : QString());
    return QStringLiteral("\nORDER BY ") + items.join(QStringLiteral(", "));
}

} // namespace

QString columnValueSql(const QueryColumn& column, const SqlDialect& dialect) {
    return column.isField() ? fieldSql(column.qualifier, column.field, dialect, column.fieldQuoted)
                            : column.expression;
}

QString columnSql(const QueryColumn& column, const SqlDialect& dialect) {
    const QString value = columnValueSql(column, dialect);
    return column.aggregate == Aggregate::None ? value
                                               : aggregateName(column.aggregate) + u'(' + value + u')';
}

QString generateSql(const QueryModel& model, const SqlDialect& dialect) {
    // An empty diagram gives empty text, which setSql() reads back as an empty diagram.
    if (model.tables.empty())
        return {};
    return selectList(model, dialect) + u'\n' + fromClause(model, dialect) +
           conditionsClause(QStringLiteral("WHERE"), model.conditions) + groupByClause(model, dialect) +
           conditionsClause(QStringLiteral("HAVING"), model.having) + orderByClause(model, dialect);
}

} // namespace ordexa::querybuilder
