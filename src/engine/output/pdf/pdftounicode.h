#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace ordexa::engine::pdf {

// The ToUnicode CMap of an Identity-H font: each glyph id with the text it stands for, so the
// text can be searched and copied. `texts` is indexed by glyph id; null strings are left out.
QByteArray toUnicodeCMap(const std::vector<QString>& texts);

} // namespace ordexa::engine::pdf
