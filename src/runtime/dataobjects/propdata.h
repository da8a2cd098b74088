#pragma once

#include "runtime/dataobjects/queryparameters.h"

namespace ordexa::dataobjects {

// A query's parameters as the form export keeps them: a component stream, as hexadecimal
// text, holding the collection "Parameters" with Name, DataType and Expression per item.
QString paramsPropdata(const std::vector<QueryParam>& params);

} // namespace ordexa::dataobjects
