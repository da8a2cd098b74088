/*
 * Writes a date and time by walking a pattern from left to right. Each step recognises the token
 * at the current position in a lower-case copy of the pattern, appends its text and moves the
 * position past it. Quoted text and ordinary characters are copied from the original pattern, so
 * they keep their case. The only memory between steps, apart from position and output, is whether
 * an hour came just before, which decides if "m" means minutes or months.
 */
#include "engine/expressions/formatdatetime.h"

#include "support/formatsettings.h"

#include <QLocale>

namespace ordexa::engine {

namespace {

// Takes the first character of the short date format that is no letter: "dd.MM.yyyy" gives ".".
QChar dateSeparator() {
    for (QChar c : formatSettings().shortDateFormat) {
        if (!c.isLetter())
            return c;
    }
    return u'/';
}

QString padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

// Good for one run, since position and output are not reset. It refers to the caller's format and
// moment, so both must outlive it.
class Formatter {
public:
    Formatter(const QString& format, const QDateTime& moment)
        : m_format(format), m_lower(format.toLower()), m_moment(moment),
          m_twelveHour(m_lower.contains(u"am/pm") || m_lower.contains(u"a/p") || m_lower.contains(u"ampm")) {}

    QString run() {
        while (m_pos < m_format.size())
            step();
        return m_out;
    }

private:
    qsizetype runOf(QChar letter) const {
        qsizetype end = m_pos;
        while (end < m_lower.size() && m_lower[end] == letter)
            ++end;
        return end - m_pos;
    }
    bool at(QStringView word) const { return QStringView(m_lower).mid(m_pos).startsWith(word); }

    // consumed must be at least 1, or run would never end.
    void put(const QString& text, qsizetype consumed) {
        m_out += text;
        m_pos += consumed;
    }

    void step() {
        const QLocale locale = QLocale::system();
        const QDate date = m_moment.date();
        const QTime time = m_moment.time();
        const QChar c = m_lower[m_pos];
        const qsizetype count = runOf(c);
        // The flag is read and cleared on each step, so it lasts only if the hour case or a
        // separator sets it again.
        const bool previousWasHour = m_afterHour;
        m_afterHour = false;
        if (c == u'"' || c == u'\'') {
            // The same quote character must close the literal, so the other kind may stand inside.
            // Without a closing quote the rest of the pattern is literal, and the position ends
            // one past the end, which the "<" in run allows for.
            const qsizetype close = m_format.indexOf(m_format[m_pos], m_pos + 1);
            const qsizetype end = close < 0 ? m_format.size() : close;
            return put(m_format.mid(m_pos + 1, end - m_pos - 1), end + 1 - m_pos);
        }
        // The markers come before the switch, which would copy the "a" and read the "m" as a
        // month. Only "ampm" uses the locale's texts.
        if (at(u"am/pm"))
            return put(time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"), 5);
        if (at(u"ampm"))
            return put(time.hour() < 12 ? locale.amText() : locale.pmText(), 4);
        if (at(u"a/p"))
            return put(time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p"), 3);
        switch (c.unicode()) {
        case u'c':
            return put(time == QTime(0, 0) ? formatShortDate(date)
                                           : formatShortDate(date) + u' ' + formatLongTime(time),
                       1);
        case u'd': {
            // A longer run is split: seven "d" are read as "dddddd" and then "d". count is at
            // least 1, so the index below is valid.
            const qsizetype used = std::min<qsizetype>(count, 6);
            const QString texts[] = {QString::number(date.day()),
                                     padded(date.day(), 2),
                                     locale.dayName(date.dayOfWeek(), QLocale::ShortFormat),
                                     locale.dayName(date.dayOfWeek(), QLocale::LongFormat),
                                     formatShortDate(date),
                                     locale.toString(date, QLocale::LongFormat)};
            return put(texts[used - 1], used);
        }
        case u'm': {
            // "hh:mm" at 09:05 gives "09:05", while "mmm" after an hour is still a month name.
            if (previousWasHour && count <= 2)
                return put(count == 1 ? QString::number(time.minute()) : padded(time.minute(), 2), count);
            const qsizetype used = std::min<qsizetype>(count, 4);
            const QString texts[] = {QString::number(date.month()), padded(date.month(), 2),
                                     locale.monthName(date.month(), QLocale::ShortFormat),
                                     locale.monthName(date.month(), QLocale::LongFormat)};
            return put(texts[used - 1], used);
        }
        case u'y':
            // The whole run is one token: up to two letters give 24 for 2024, three or more give
            // all four digits.
            return put(count <= 2 ? padded(date.year() % 100, 2) : padded(date.year(), 4), count);
        case u'h': {
            int hour = time.hour();
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            if (m_twelveHour)
                hour = hour % 12 == 0 ? 12 : hour % 12;
            put(count == 1 ? QString::number(hour) : padded(hour, 2), std::min<qsizetype>(count, 2));
            // Must be set after the clearing at the top of the step, so that the next step sees
            // it.
            m_afterHour = true;
            return;
        }
        case u'n':
            return put(count == 1 ? QString::number(time.minute()) : padded(time.minute(), 2),
                       std::min<qsizetype>(count, 2));
        case u's':
            return put(count == 1 ? QString::number(time.second()) : padded(time.second(), 2),
                       std::min<qsizetype>(count, 2));
        case u'z':
            // Seven milliseconds are "7" for "z" and "007" for "zzz".
            return put(count < 3 ? QString::number(time.msec()) : padded(time.msec(), 3), count < 3 ? 1 : 3);
        case u't':
            return put(count == 1 ? locale.toString(time, QLocale::ShortFormat) : formatLongTime(time),
                       std::min<qsizetype>(count, 2));
        case u'/':
            return put(QString(dateSeparator()), 1);
        default:
            // Blanks and separators between an hour and "mm" keep "mm" meaning minutes.
            m_afterHour = previousWasHour && !c.isLetter();
            return put(QString(m_format[m_pos]), 1);
        }
    }

    const QString& m_format;
    const QString m_lower;
    const QDateTime& m_moment;
    // Known before the first step because the marker usually follows the hour, as in "h:nn am/pm".
    // It is computed from m_lower, which must therefore stay declared above it.
    const bool m_twelveHour;
    qsizetype m_pos = 0;
    bool m_afterHour = false;
    QString m_out;
};

} // namespace

QString formatDateTime(const QString& format, const QDateTime& moment) {
    return Formatter(format, moment).run();
}

} // namespace ordexa::engine
