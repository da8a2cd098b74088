/*
 * Converts numbers, dates and times to and from text under one process-wide set of formats. The
 * settings are looked up at each call, so a change made through formatSettings() affects the next
 * conversion. The parsers return an empty optional on failure, and the throwing variants wrap
 * them. Reading under either decimal separator swaps the shared one for the second attempt, so
 * everything run inside that scope sees the swapped value.
 */
#include "support/formatsettings.h"

#include "support/exceptions.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace ordexa {

FormatSettings FormatSettings::fromSystemLocale() {
    const QLocale locale = QLocale::system();
    // Qt's long time format may name the time zone ("t"); the times we show and log never do,
    // and looking the zone up for every value is slow.
    QString longTime = locale.timeFormat(QLocale::LongFormat);
    // Takes out a standalone run of "t" with the blanks before it and any parentheses: "HH:mm:ss
    // (t)" becomes "HH:mm:ss".
    longTime.remove(QRegularExpression(QStringLiteral("\\s*\\(?\\bt+\\b\\)?")));
    return {locale.decimalPoint().at(0), locale.dateFormat(QLocale::ShortFormat), longTime.trimmed()};
}

FormatSettings& formatSettings() {
    // Built on the first call; a later change of the system locale is not picked up.
    static FormatSettings settings = FormatSettings::fromSystemLocale();
    return settings;
}

DecimalSeparatorScope::DecimalSeparatorScope(QChar separator)
    : m_previous(formatSettings().decimalSeparator) {
    formatSettings().decimalSeparator = separator;
}

// Nested scopes unwind in reverse order, so each puts back the separator it found, also when an
// exception passes through.
DecimalSeparatorScope::~DecimalSeparatorScope() {
    formatSettings().decimalSeparator = m_previous;
}

QString floatToStr(double value) {
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    // Negative zero equals 0 as well and so loses its sign here.
    if (value == 0)
        return QStringLiteral("0");

    // Round to 15 significant digits first: the exponent decides between the two forms.
    const QString scientific = QString::number(value, 'e', 14);
    // 14 decimals make 15 significant digits: 1234.5 gives "1.23450000000000e+03", hence exponent
    // 3 and, after the stripping below, digits "12345".
    const qsizetype ePos = scientific.indexOf(u'e');
    const int exponent = scientific.mid(ePos + 1).toInt();
    QString digits = scientific.left(ePos);
    const bool negative = digits.startsWith(u'-');
    digits.remove(u'-').remove(u'.');
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);

    const QString sep = formatSettings().decimalSeparator;
    QString text;
    // The exponent places the separator. 1e15 becomes "1E15"; 0.00012 (exponent -4, digits "12")
    // gets three zeros after the separator; 1200 (exponent 3, digits "12") gets two zeros back;
    // 1234.5 is split after its fourth digit.
    if (exponent >= 15 || exponent < -5) {
        text = digits.left(1);
        if (digits.size() > 1)
            text += sep + digits.mid(1);
        text += u'E' + QString::number(exponent);
    } else if (exponent < 0) {
        text = u'0' + sep + QString(-exponent - 1, u'0') + digits;
    } else if (digits.size() <= exponent + 1) {
        text = digits + QString(exponent + 1 - digits.size(), u'0');
    } else {
        text = digits.left(exponent + 1) + sep + digits.mid(exponent + 1);
    }
    return negative ? u'-' + text : text;
}

std::optional<double> tryStrToFloat(const QString& text) {
    const QString trimmed = text.trimmed();
    const QChar sep = formatSettings().decimalSeparator;
    QString plain;
    plain.reserve(trimmed.size());
    qsizetype i = 0;
    auto digitsFrom = [&](qsizetype& pos) {
        const qsizetype start = pos;
        // isDigit() also accepts digits of other scripts; the limit of 128 leaves 0 to 9.
        while (pos < trimmed.size() && trimmed[pos].isDigit() && trimmed[pos].unicode() < 128)
            plain += trimmed[pos++];
        return pos - start;
    };
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-'))
        plain += trimmed[i++];
    qsizetype mantissaDigits = digitsFrom(i);
    if (i < trimmed.size() && trimmed[i] == sep) {
        plain += u'.';
        ++i;
        mantissaDigits += digitsFrom(i);
    }
    // A lone sign or separator is no number, while digits on just one side of the separator get
    // past this check.
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < trimmed.size() && (trimmed[i] == u'e' || trimmed[i] == u'E')) {
        plain += u'e';
        ++i;
        if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-'))
            plain += trimmed[i++];
        if (digitsFrom(i) == 0)
            return std::nullopt;
    }
    // Anything left over, such as a unit or a thousands separator, rejects the whole text.
    if (i != trimmed.size())
        return std::nullopt;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    // A well-formed number can still fail here: "1e999" is beyond the range of a double.
    return ok ? std::optional<double>(value) : std::nullopt;
}

namespace {
[[noreturn]] void throwNotAFloat(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}
} // namespace

double strToFloat(const QString& text) {
    if (const auto value = tryStrToFloat(text))
        return *value;
    throwNotAFloat(text);
}

double strToFloatEitherSeparator(const QString& text) {
    if (const auto value = tryStrToFloatEitherSeparator(text))
        return *value;
    throwNotAFloat(text);
}

std::optional<double> tryStrToFloatEitherSeparator(const QString& text) {
    if (const auto value = tryStrToFloat(text))
        return value;
    // Reached only when the current separator did not fit, so that one has precedence. The return
    // value is computed before the scope restores the setting.
    DecimalSeparatorScope scope(formatSettings().decimalSeparator == u'.' ? u',' : u'.');
    return tryStrToFloat(text);
}

QString formatShortDate(const QDate& date) {
    return date.toString(formatSettings().shortDateFormat);
}

namespace {

// A two-letter day or month field reads one digit too, as people write 5-3-2024; longer runs
// (month and day names) stay.
QString withShortDayAndMonth(const QString& format) {
    QString result;
    for (qsizetype i = 0; i < format.size();) {
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run] == format[i])
            ++run;
        // Only runs of exactly two change: "dd-MM-yyyy" becomes "d-M-yyyy", while "dddd" and the
        // minutes "mm" stay.
        const bool shorten = run == 2 && (format[i] == u'd' || format[i] == u'M');
        result += QString(shorten ? 1 : run, format[i]);
        i += run;
    }
    return result;
}

int windowedYear(int twoDigitYear) {
    // In 2024 the window starts at 1974: 80 gives 1980, while 30 gives 1930, which lies before the
    // start and moves to 2030.
    const int windowStart = QDate::currentDate().year() - 50;
    const int year = windowStart / 100 * 100 + twoDigitYear;
    return year < windowStart ? year + 100 : year;
}

} // namespace

std::optional<QDate> tryParseShortDate(const QString& text) {
    const QString trimmed = text.trimmed();
    QString format = withShortDayAndMonth(formatSettings().shortDateFormat);
    if (!format.contains(QStringLiteral("yyyy")) && format.contains(QStringLiteral("yy"))) {
        // The two-digit form is tried first. QDate places such years in the 1900s, so only the
        // last two digits are used. A text with a four-digit year does not fit and goes on to the
        // widened format.
        const QDate date = QDate::fromString(trimmed, format);
        if (date.isValid())
            return QDate(windowedYear(date.year() % 100), date.month(), date.day());
        format.replace(QStringLiteral("yy"), QStringLiteral("yyyy"));
    }
    const QDate date = QDate::fromString(trimmed, format);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

QString formatLongTime(const QTime& time) {
    return time.toString(formatSettings().longTimeFormat);
}

} // namespace ordexa
