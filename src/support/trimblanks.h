#pragma once

#include <QString>

namespace ordexa {

// The text without the blanks and control characters (everything up to and including the space)
// at either end: the trim that job texts, settings and report functions have always had, which
// leaves other Unicode white space alone.
QString trimBlanks(const QString& text);

} // namespace ordexa
