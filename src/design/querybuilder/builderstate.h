#pragma once

#include <QString>

namespace ordexa::querybuilder {

class QueryDesign;

// The diagram as a query object keeps it between edits, lines separated by CR LF:
//   SQL=<the diagram's SQL, each line break written as the character with code 1>
//   TABLE_<i>=<table name>,<left>,<top>,<height>,<width>   one line per box, in diagram order
QString saveBuilderState(const QueryDesign& design);

// Sets the state's SQL on the diagram, then for i below the number of boxes places every box
// whose table name equals (without regard to case) the name on line TABLE_<i>. EConvertError
// when a number of a line that places a box is missing or no integer. When the SQL does not
// read, the lines' places wait for the SQL that does (QueryDesign::rememberPlace).
void restoreBuilderState(QueryDesign& design, const QString& state);

// The SQL a state holds, with its line breaks back.
QString builderStateSql(const QString& state);

} // namespace ordexa::querybuilder
