#pragma once

#include <QString>

namespace ordexa::engine {

// Delphi's FormatFloat: "0" and "#" digit places, the first "." for the decimal separator, ","
// anywhere before it for thousands grouping, "E+"/"E-" (or "e") with "0"s for an exponent,
// quoted literals, and up to three sections for positive;negative;zero. The decimal separator
// is the process-wide one, the thousands separator the other of "." and ",". An empty format
// gives the general number format.
QString formatFloat(const QString& format, double value);

} // namespace ordexa::engine
