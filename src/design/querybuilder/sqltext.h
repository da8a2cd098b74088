#pragma once

#include "design/querybuilder/sqltokens.h"
#include "runtime/dataobjects/sqldialect.h"

#include <QStringList>

namespace ordexa::querybuilder {

using dataobjects::SqlDialect;

// A reserved word of the SQL Server dialect (compared without regard to case): no name unless
// quoted, written in capitals.
bool isReservedWord(const QString& word);
// Whether the database reads `name` only between quotes: it is no plain identifier (letters,
// digits and "_", not starting with a digit), a reserved word of one of the dialects, or the
// database would change its letter case (mixed case on PostgreSQL).
bool needsQuotes(const QString& name, const SqlDialect& dialect);
// The name plain where the database reads it so, otherwise between the dialect's quotes.
QString quoteIdentifier(const QString& name, const SqlDialect& dialect);
// A qualified name ("dbo", "orders") written with its parts quoted.
QString quoteName(const QStringList& parts, const SqlDialect& dialect);
// The tokens [begin, end) written out the way the generator writes SQL: single spaces between
// tokens, none around "." and inside parentheses, reserved words and aggregates in capitals. A quoted name
// stays quoted, in the dialect's quotes: unquoted it could read differently (SQLite takes a "name" it cannot
// find for a text).
QString formatTokens(const std::vector<SqlToken>& tokens, size_t begin, size_t end,
                     const SqlDialect& dialect);

} // namespace ordexa::querybuilder
