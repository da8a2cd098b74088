#pragma once

#include "engine/expressions/expression.h"

namespace ordexa::engine {

// The arguments of a standard function call, evaluated when asked for (IF evaluates only the
// branch it takes).
class FunctionArguments {
public:
    virtual ~FunctionArguments() = default;
    virtual int count() const = 0;
    virtual QVariant value(int index) = 0;
};

struct StandardFunction {
    const char16_t* name;
    int minArguments;
    int maxArguments;
    const char16_t* category;
    const char16_t* help;
    QVariant (*call)(FunctionArguments& arguments);
};

// nullptr when `name` (any letter case) is no standard function.
const StandardFunction* findStandardFunction(const QString& name);
QList<const StandardFunction*> standardFunctions();

// SUM, AVG, MIN, MAX, COUNT: parsed as band aggregates, listed for the designer.
QList<FunctionLibrary::Info> aggregateFunctions();
bool isAggregateFunction(const QString& name);

} // namespace ordexa::engine
