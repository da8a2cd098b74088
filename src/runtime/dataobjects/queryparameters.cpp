/*
 * Finds the ":Name" placeholders of an SQL text, stores their settings as lines of text and
 * converts values to the type a parameter asks for. One scanner serves both the list of distinct
 * names and the rewrite to "?", so the two agree on what a placeholder is. Stored settings are
 * matched to the SQL by name, which leaves the SQL to decide which parameters exist and in what
 * order.
 */
#include "runtime/dataobjects/queryparameters.h"

#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <QDateTime>

namespace ordexa::dataobjects {

// The order must match ParamType, whose number serves as index here: 5 is Integer in both.
const QStringList& paramTypeNames() {
    static const QStringList names{
        QStringLiteral("BCD"),   QStringLiteral("Boolean"),  QStringLiteral("Currency"),
        QStringLiteral("Date"),  QStringLiteral("DateTime"), QStringLiteral("Integer"),
        QStringLiteral("Float"), QStringLiteral("Smallint"), QStringLiteral("String"),
        QStringLiteral("Time"),  QStringLiteral("Word")};
    return names;
}

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Calls `placeholder(start, end, name)` for every ":Name" outside quotes and comments.
template <typename Visit> void scanPlaceholders(const QString& sql, Visit placeholder) {
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql.at(i);
        if (c == u'\'' || c == u'"') {
            // A doubled quote needs no case of its own: 'it''s' is skipped as two quoted runs side
            // by side. A text left open swallows the rest of the SQL.
            const qsizetype close = sql.indexOf(c, i + 1);
            i = close < 0 ? sql.size() : close + 1;
        } else if (c == u'-' && i + 1 < sql.size() && sql.at(i + 1) == u'-') {
            const qsizetype end = sql.indexOf(u'\n', i);
            i = end < 0 ? sql.size() : end;
        } else if (c == u'/' && i + 1 < sql.size() && sql.at(i + 1) == u'*') {
            const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else if (c == u':' && i + 1 < sql.size() && sql.at(i + 1) == u':') {
            // Both colons are passed at once; after a step of one, "::int" would be read as the
            // placeholder ":int".
            i += 2;
        } else if (c == u':' && i + 1 < sql.size() && isNameChar(sql.at(i + 1))) {
            qsizetype end = i + 1;
            while (end < sql.size() && isNameChar(sql.at(end)))
                ++end;
            placeholder(i, end, sql.mid(i + 1, end - i - 1));
            i = end;
        } else {
            ++i;
        }
    }
}

// Each format must fit the whole text, so a date with a time fails the first two and reaches the
// longer ones. An invalid result means that nothing fitted, and paramValue turns it into an error.
QDateTime parseDateTime(const QString& text) {
    const QString trimmed = text.trimmed();
    for (const QString& format :
         {QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd HH:mm:ss"),
          QStringLiteral("yyyy-MM-dd HH:mm:ss"), QStringLiteral("yyyy-MM-ddTHH:mm:ss")}) {
        const QDateTime value = QDateTime::fromString(trimmed, format);
        if (value.isValid())
            return value;
    }
    // The program's own short date format, as valueToText writes dates.
    const QDate date = QDate::fromString(trimmed, formatSettings().shortDateFormat);
    return date.isValid() ? date.startOfDay() : QDateTime();
}

[[noreturn]] void notOfType(ParamType type, const QVariant& value) {
    throw EConvertError(
        QStringLiteral("'%1' is not a valid %2 value").arg(value.toString(), paramTypeNames().at(int(type))));
}

} // namespace

QStringList sqlParameterNames(const QString& sql) {
    QStringList names;
    scanPlaceholders(sql, [&](qsizetype, qsizetype, const QString& name) {
        // The first spelling wins: ":id" followed by ":ID" gives the one name "id".
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
    });
    return names;
}

// Copies the stretches between the placeholders and puts "?" for each. "a = :x OR b = :x" becomes
// "a = ? OR b = ?" with the names x, x: repeats are kept, as each "?" needs a value of its own.
PositionalSql positionalSql(const QString& sql) {
    PositionalSql result;
    qsizetype copied = 0;
    scanPlaceholders(sql, [&](qsizetype start, qsizetype end, const QString& name) {
        result.sql += sql.mid(copied, start - copied) + u'?';
        result.names << name;
        copied = end;
    });
    result.sql += sql.mid(copied);
    return result;
}

QString paramListText(const std::vector<QueryParam>& params) {
    QStringList lines;
    // Line breaks in an expression become spaces, because a line break is what separates the
    // parameters.
    for (const QueryParam& param : params)
        lines << QStringLiteral("%1|%2|%3|%4")
                     .arg(param.name)
                     .arg(int(param.type))
                     .arg(int(param.kind))
                     .arg(QString(param.expression).replace(u'\n', u' '));
    return lines.join(u'\n');
}

std::vector<QueryParam> parseParamList(const QString& text) {
    std::vector<QueryParam> params;
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(u'|');
        bool typeOk = false;
        bool kindOk = false;
        // value() gives an empty text for a part that is not there, and toInt refuses it, so short
        // lines reach the check below without an index past the end.
        const int type = parts.value(1).toInt(&typeOk);
        const int kind = parts.value(2).toInt(&kindOk);
        if (parts.size() < 4 || !typeOk || !kindOk || (kind != 0 && kind != 1))
            throw EConvertError(
                QStringLiteral("Parameter line %1 is no parameter: '%2'").arg(i + 1).arg(lines[i]));
        // Checked before the cast, since a ParamType is later used as an index into
        // paramTypeNames().
        if (type < 0 || type >= kParamTypeCount)
            throw ERangeError(
                QStringLiteral("Parameter %1: type index %2 is out of range").arg(parts[0]).arg(type));
        QueryParam param;
        param.name = parts[0].trimmed();
        param.type = ParamType(type);
        param.kind = ParamKind(kind);
        // An expression may hold "|" itself: "Total|6|1|a|b" splits into five parts, and the last
        // two are joined again to "a|b".
        param.expression = parts.mid(3).join(u'|');
        params.push_back(param);
    }
    return params;
}

std::vector<QueryParam> paramsForSql(const QString& sql, const std::vector<QueryParam>& stored) {
    std::vector<QueryParam> params;
    for (const QString& name : sqlParameterNames(sql)) {
        QueryParam param;
        param.name = name;
        // The first stored entry of that name gives type, kind and expression, while the spelling
        // follows the SQL. Entries the SQL no longer names drop out.
        for (const QueryParam& candidate : stored)
            if (candidate.name.compare(name, Qt::CaseInsensitive) == 0) {
                param = candidate;
                param.name = name;
                break;
            }
        params.push_back(param);
    }
    return params;
}

// Each text is one that paramValue can read for its type: the date fits parseDateTime's first
// format, "00:00" the time format without seconds.
QString designPlaceholder(ParamType type) {
    switch (type) {
    case ParamType::Date:
    case ParamType::DateTime:
        return QStringLiteral("2001/01/01");
    case ParamType::Time:
        return QStringLiteral("00:00");
    default:
        return QStringLiteral("0");
    }
}

QVariant paramValue(ParamType type, const QVariant& value) {
    if (!value.isValid())
        return QVariant(); // null stays null
    const bool isText = value.typeId() == QMetaType::QString;
    switch (type) {
    case ParamType::String:
        return value.toString();
    case ParamType::Boolean:
        // A text is never refused here: whatever is neither "1" nor "true" counts as false.
        if (isText)
            return value.toString().trimmed() == u"1" ||
                   value.toString().trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
        return value.toBool();
    case ParamType::Integer:
    case ParamType::Smallint:
    case ParamType::Word: {
        bool ok = false;
        const qint64 number = isText ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        // The value is read as 64 bits and then held against the type's range, so 40000 passes as
        // Word or Integer but is refused as Smallint, which ends at 32767.
        const qint64 low =
            type == ParamType::Integer ? INT32_MIN : (type == ParamType::Smallint ? -32768 : 0);
        const qint64 high =
            type == ParamType::Integer ? INT32_MAX : (type == ParamType::Smallint ? 32767 : 65535);
        if (!ok || number < low || number > high)
            notOfType(type, value);
        return number;
    }
    case ParamType::BCD:
    case ParamType::Currency:
    case ParamType::Float: {
        if (isText) {
            if (const auto number = tryStrToFloat(value.toString().trimmed()))
                return *number;
            bool ok = false;
            const double number = value.toString().trimmed().toDouble(&ok);
            if (!ok)
                notOfType(type, value);
            return number;
        }
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            notOfType(type, value);
        return number;
    }
    case ParamType::Date:
    case ParamType::DateTime: {
        QDateTime dateTime =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        // For texts this replaces what toDateTime() made of them, so that only parseDateTime's
        // formats count.
        if (isText)
            dateTime = parseDateTime(value.toString());
        if (!dateTime.isValid())
            notOfType(type, value);
        // Date drops the time of day: "2024-03-05 14:30:00" becomes 5 March 2024.
        return type == ParamType::Date ? QVariant(dateTime.date()) : QVariant(dateTime);
    }
    case ParamType::Time: {
        // QVariant's own reading comes first, and the formats are tried only while the time is
        // still invalid. The last one admits an hour of one digit, as in "9:05".
        QTime time = value.toTime();
        if (isText)
            for (const QString& format :
                 {QStringLiteral("HH:mm:ss"), QStringLiteral("HH:mm"), QStringLiteral("H:mm")})
                if (!time.isValid())
                    time = QTime::fromString(value.toString().trimmed(), format);
        if (!time.isValid())
            notOfType(type, value);
        return time;
    }
    }
    return value;
}

} // namespace ordexa::dataobjects
