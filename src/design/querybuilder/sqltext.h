#pragma once

#include "design/querybuilder/sqltokens.h"

#include <QStringList>

namespace ordexa::querybuilder {

// A reserved word of the SQL Server dialect (compared without regard to case).
bool isReservedWord(const QString& word);
// A name as the SQL Server dialect writes it: plain when it is a plain identifier and no reserved
// word, otherwise between brackets.
QString quoteIdentifier(const QString& name);
// A qualified name ("dbo", "orders") written with its parts quoted.
QString quoteName(const QStringList& parts);
// The tokens [begin, end) written out the way the generator writes SQL: single spaces between
// tokens, none around "." and inside parentheses, identifiers quoted by quoteIdentifier,
// reserved words in capitals.
QString formatTokens(const std::vector<SqlToken>& tokens, size_t begin, size_t end);

} // namespace ordexa::querybuilder
