#pragma once

#include <QDateTime>
#include <QString>

namespace ordexa::engine {

// Delphi's FormatDateTime: d dd ddd dddd ddddd dddddd, m mm mmm mmmm (minutes right after an
// hour), yy yyyy, h hh, n nn, s ss, z zzz, c, t tt, am/pm a/p ampm, "/" and ":" for the date and
// time separators, quoted literals; any other character stands for itself. Letters match in
// any case.
QString formatDateTime(const QString& format, const QDateTime& moment);

} // namespace ordexa::engine
