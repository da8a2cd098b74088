#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

namespace ordexa {

// The process-wide number and date formats. They start from the system locale (LC_NUMERIC,
// LC_TIME); parsers that retry with the other decimal separator switch it here and put it back.
struct FormatSettings {
    QChar decimalSeparator;
    QString shortDateFormat; // QDateTime format text
    QString longTimeFormat;

    static FormatSettings fromSystemLocale();
};

FormatSettings& formatSettings();

// Sets the decimal separator for the lifetime of the object and restores the previous one.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar separator);
    ~DecimalSeparatorScope();
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    QChar m_previous;
};

// General number format: the shortest text of up to 15 significant digits, fixed-point unless
// the number is below 0.00001 or needs more than 15 integer digits, then with an "E" exponent.
QString floatToStr(double value);
// Accepts blanks around, a sign, digits with the current decimal separator and an exponent.
std::optional<double> tryStrToFloat(const QString& text);
double strToFloat(const QString& text); // EConvertError when the text is no number
// Like strToFloat, but a text written under the other decimal separator ("," against ".") is
// read too: stored numbers may come from a system with another locale.
double strToFloatEitherSeparator(const QString& text);
std::optional<double> tryStrToFloatEitherSeparator(const QString& text);

QString formatShortDate(const QDate& date);
// Reads a date written in the short date format, also with one-digit days and months and with a
// four-digit year where the format has two. A two-digit year lies within 50 years before and
// 49 years after the current one.
std::optional<QDate> tryParseShortDate(const QString& text);
QString formatLongTime(const QTime& time);

} // namespace ordexa
