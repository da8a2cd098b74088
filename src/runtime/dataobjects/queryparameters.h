#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace ordexa::dataobjects {

// The parameter types, by the index a layout stores.
enum class ParamType { BCD, Boolean, Currency, Date, DateTime, Integer, Float, Smallint, String, Time, Word };
constexpr int kParamTypeCount = 11;
// The names the parameter dialog shows, in index order.
const QStringList& paramTypeNames();

enum class ParamKind {
    MasterValue = 0, // the master data set's field of the parameter's name
    Expression = 1,  // an expression evaluated while the report is prepared
};

struct QueryParam {
    QString name;
    ParamType type = ParamType::String;
    ParamKind kind = ParamKind::Expression;
    QString expression;

    bool operator==(const QueryParam&) const = default;
};

// ":Name" placeholders of an SQL text, each name once, in order of first appearance. Quoted
// texts, comments and "::" casts are no placeholders.
QStringList sqlParameterNames(const QString& sql);
// The SQL with each placeholder turned into "?", and the parameter name of each "?" in order.
struct PositionalSql {
    QString sql;
    QStringList names;
};
PositionalSql positionalSql(const QString& sql);

// Stored one parameter a line: Name|TypeIndex|Kind|Expression. ERangeError for a type index
// beyond the table, EConvertError for a line that is no parameter.
QString paramListText(const std::vector<QueryParam>& params);
std::vector<QueryParam> parseParamList(const QString& text);
// The SQL's parameters, each with its stored settings (matched by name) or the defaults.
std::vector<QueryParam> paramsForSql(const QString& sql, const std::vector<QueryParam>& stored);

// What an expression parameter holds while the layout is designed: a value of its type.
QString designPlaceholder(ParamType type);
// The value to bind for a parameter of `type`; texts are read as that type. EConvertError when
// the value is none of the type.
QVariant paramValue(ParamType type, const QVariant& value);

} // namespace ordexa::dataobjects
