/*
 * Moves two indexes inward and copies what lies between them; a text of blanks alone gives an
 * empty one.
 */
#include "support/trimblanks.h"

namespace ordexa {

QString trimBlanks(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text[start] <= u' ')
        ++start;
    while (end > start && text[end - 1] <= u' ')
        --end;
    return text.mid(start, end - start);
}

} // namespace ordexa
