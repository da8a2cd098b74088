#pragma once

#include "design/querybuilder/querymodel.h"
#include "design/querybuilder/sqltokens.h"

namespace ordexa::querybuilder {

// Reads a SELECT statement into the diagram's model: the SELECT list with aliases and "*",
// FROM with JOIN ... ON (equalities of fields joined by AND), WHERE with AND, OR and
// parentheses over the conditions grid's operators, ORDER BY. ESqlParseError for anything the
// diagram cannot show as it stands (comments included: the diagram could not keep them).
QueryModel parseQuery(const QString& sql);

} // namespace ordexa::querybuilder
