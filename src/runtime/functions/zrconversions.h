#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

namespace ordexa::design {

// A signed 64-bit whole number in decimal, blanks around allowed; nullopt otherwise.
std::optional<qint64> parseInt64(const QString& text);
// A 32-bit whole number; EConvertError otherwise.
int parseInteger(const QString& text);
// A value taken as a number: numbers as they are, texts read with the current decimal separator;
// EConvertError for anything else.
double numberOf(const QVariant& value);

// A date in the short date format as "yyyymmdd"; EConvertError when the text is no date.
QString dateToYmd(const QString& dateText);
// The date that "yyyymmdd" names; nullopt when a part is no number from 0 to 65535 or the
// date does not exist.
std::optional<QDate> ymdToDate(const QString& ymd);

} // namespace ordexa::design
