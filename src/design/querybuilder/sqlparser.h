#pragma once

#include "design/querybuilder/querymodel.h"
#include "design/querybuilder/sqltext.h"
#include "design/querybuilder/sqltokens.h"

namespace ordexa::querybuilder {

// Reads a SELECT statement into the diagram's model: the SELECT list with aliases, "*" and
// aggregates, FROM with JOIN ... ON (equalities of fields joined by AND), WHERE and HAVING with
// AND, OR and parentheses over the conditions grid's operators, GROUP BY, ORDER BY. Names may
// stand between brackets, double quotes or back-quotes; a name without quotes is taken in the
// letter case the dialect's database gives it. ESqlParseError for anything the diagram cannot
// show as it stands (comments included: the diagram could not keep them).
QueryModel parseQuery(const QString& sql, const SqlDialect& dialect);

} // namespace ordexa::querybuilder
