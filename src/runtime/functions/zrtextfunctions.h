#pragma once

#include <QString>

namespace ordexa::design {

// One space after every character: "ab" gives "a b ".
QString insertSpaces(const QString& text);
// `value` trimmed, right-aligned in exactly `width` characters: filled on the left with the
// first character of `fill`, or cut to its rightmost `width` characters. Empty for a width of 0
// or less. Exception for an empty `fill` or an unreasonably large width.
QString leftFill(int width, const QString& fill, const QString& value);
// `text` without any of `characters` (case-sensitive).
QString removeCharacters(const QString& text, const QString& characters);
// Every occurrence of `search`, left to right without overlap, replaced; an empty `search`
// changes nothing.
QString replaceAll(const QString& text, const QString& search, const QString& replacement);

} // namespace ordexa::design
