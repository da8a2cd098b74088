#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ordexa::querybuilder {

// A table or view of the diagram, as the FROM clause names it.
struct QueryTable {
    QStringList name; // the parts of a qualified name, without quotes: {"dbo", "orders"}
    QString alias;

    QString fullName() const { return name.join(u'.'); }
    // Whether a column qualified with `qualifier` belongs to this table: its alias when it has
    // one, otherwise its name or the name's last part; without regard to case.
    bool answersTo(const QStringList& qualifier) const;
    // What columns of this table are qualified with: the alias, or the name.
    QStringList reference() const { return alias.isEmpty() ? name : QStringList{alias}; }
};

// A field of a table box, with what the database's catalog says of it.
struct ColumnInfo {
    QString name;
    QString type; // as the catalog writes it ("INTEGER", "character varying(40)"); empty when unknown
    bool primaryKey = false;
    bool foreignKey = false;

    bool operator==(const ColumnInfo&) const = default;
};

// Columns known by name only: without types or keys.
std::vector<ColumnInfo> columnsNamed(const QStringList& names);

enum class JoinKind {
    Inner,
    LeftOuter,  // every row of the left end's table
    RightOuter, // every row of the right end's table
    FullOuter,
};

struct JoinEnd {
    int table = -1; // index into QueryModel::tables
    QString field;

    bool operator==(const JoinEnd&) const = default;
};

// A line between two fields: the tables are joined on their equality.
struct QueryJoin {
    JoinEnd left;
    JoinEnd right;
    JoinKind kind = JoinKind::Inner;
};

enum class SortDirection { None, Ascending, Descending };

// The aggregate a column computes over the rows of a group; None for a plain column.
enum class Aggregate { None, Count, Sum, Min, Max, Avg };

// The aggregate's SQL function ("COUNT"); empty for None.
QString aggregateName(Aggregate aggregate);
// The aggregate a function name stands for (without regard to case); None for any other name.
Aggregate aggregateNamed(const QString& name);

// A row of the columns grid: shown in the result when `output` is set, sorted when `sort` is,
// a group's key when `groupBy` is.
struct QueryColumn {
    QStringList qualifier; // the table's alias or name as the SQL writes it; empty when none
    QString field;         // a field name or "*"; empty for a calculated column
    bool fieldQuoted =
        false; // written between quotes: it stays so (SQLite takes a "name" it cannot find for a text)
    QString expression; // the SQL of a calculated column
    QString alias;
    Aggregate aggregate = Aggregate::None; // of the field or the expression
    bool output = true;
    SortDirection sort = SortDirection::None;
    int sortOrder = 0; // the place among the sorted columns, from 1
    bool groupBy = false;

    bool isField() const { return expression.isEmpty(); }
    // Whether the column does anything: shown, sorted or grouped by.
    bool isUsed() const { return output || sort != SortDirection::None || groupBy; }
};

enum class Connective { And, Or };

// A row of the conditions grid. Rows combine in order through each row's connective; the
// parentheses group them.
struct QueryCondition {
    int openParens = 0;
    QString field; // the left-hand side as SQL
    int op = 0;    // index into conditionOperators()
    QString value; // SQL; for IN and NOT IN the comma list
    QString value2;
    int closeParens = 0;
    Connective next = Connective::And; // how the following row combines with this one

    bool operator==(const QueryCondition&) const = default;
};

// The clause a condition belongs to: WHERE over the rows, HAVING over the groups.
enum class ConditionClause { Where, Having };

struct QueryModel {
    bool distinct = false;
    std::vector<QueryTable> tables; // in the FROM clause's order
    std::vector<QueryJoin> joins;
    std::vector<QueryColumn> columns;
    std::vector<QueryCondition> conditions;
    std::vector<QueryCondition> having;

    const std::vector<QueryCondition>& conditionsOf(ConditionClause clause) const {
        return clause == ConditionClause::Having ? having : conditions;
    }
    std::vector<QueryCondition>& conditionsOf(ConditionClause clause) {
        return clause == ConditionClause::Having ? having : conditions;
    }

    // The last table among the first `count` (all by default) that answers to `qualifier`, or -1.
    int findTable(const QStringList& qualifier, int count = -1) const;
};

} // namespace ordexa::querybuilder
