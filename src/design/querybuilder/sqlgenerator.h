#pragma once

#include "design/querybuilder/querymodel.h"
#include "design/querybuilder/sqltext.h"

namespace ordexa::querybuilder {

// The diagram's SELECT statement in the dialect, one clause a line; empty without tables.
// Without output columns every column is selected ("*"). Conditions that lack their field or a
// value are left out, and parentheses are balanced. GROUP BY lists the grouped columns in the
// columns' order.
QString generateSql(const QueryModel& model, const SqlDialect& dialect);

// How a column is written in the SELECT list and ORDER BY: its value within its aggregate.
QString columnSql(const QueryColumn& column, const SqlDialect& dialect);
// A column's value: its expression, or the quoted qualified name.
QString columnValueSql(const QueryColumn& column, const SqlDialect& dialect);

} // namespace ordexa::querybuilder
