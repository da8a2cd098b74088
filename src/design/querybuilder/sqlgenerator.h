#pragma once

#include "design/querybuilder/querymodel.h"

namespace ordexa::querybuilder {

// The diagram's SELECT statement in the SQL Server dialect, one clause a line; empty without
// tables. Without output columns every column is selected ("*"). Conditions that lack their
// field or a value are left out, and parentheses are balanced.
QString generateSql(const QueryModel& model);

// How a column or a join's field is written: its expression, or the quoted qualified name.
QString columnSql(const QueryColumn& column);

} // namespace ordexa::querybuilder
