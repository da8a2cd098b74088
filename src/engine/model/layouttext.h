#pragma once

#include <QString>
#include <optional>

namespace ordexa::engine {

// Texts in the layout file that XML 1.0 cannot hold as they are: control characters other than
// tab, line feed and carriage return (a query's builder state keeps its line breaks as character
// 1), the noncharacters U+FFFE and U+FFFF and lone surrogates. Such a text is written escaped:
// each of those characters as \uHHHH (its UTF-16 code unit in hexadecimal) and a backslash as \\;
// the element says so (encoding="escaped"), so texts written without it read as they stand.
namespace layouttext {

bool needsEscape(QStringView text);
QString escaped(QStringView text);
// The text an escaped one stands for; nullopt for a backslash that starts no escape above.
std::optional<QString> unescaped(QStringView text);

} // namespace layouttext

} // namespace ordexa::engine
