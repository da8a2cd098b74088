/*
 * Implements the built-in functions of the expression language as small callbacks listed in one
 * table. A caller finds a row by name and passes its callback an argument object; the callback
 * asks for the values it needs, converts them with the helpers at the top and returns a QVariant.
 * Conversion helpers get the function's name along with the value, and bad input is reported
 * through fail(). The aggregates are described separately and have no callback here, because they
 * are parsed as band aggregates.
 */
#include "engine/expressions/standardfunctions.h"

#include "engine/expressions/expression.h"
#include "engine/expressions/expressionfault.h"
#include "engine/expressions/expressionvalues.h"
#include "engine/expressions/formatdatetime.h"
#include "engine/expressions/formatfloat.h"
#include "support/formatsettings.h"
#include "support/trimblanks.h"

#include <QDateTime>
#include <cmath>

namespace ordexa::engine {

namespace {

using Args = FunctionArguments;

QString text(Args& args, int index) {
    return valueToText(args.value(index));
}
double number(Args& args, int index, const char16_t* function) {
    return toDouble(args.value(index), QString::fromUtf16(function));
}
qint64 integer(Args& args, int index, const char16_t* function) {
    return toInteger(args.value(index), QString::fromUtf16(function));
}

// A whole number as qint64 when it fits, else as double.
QVariant wholeNumber(double value) {
    // The bound lies just under the qint64 limit of about 9.22e18, since converting a larger
    // double is undefined. NaN and infinity stay doubles for the same reason.
    if (std::isfinite(value) && std::fabs(value) < 9.2e18)
        return qint64(value);
    return value;
}

// Accepts dates, times, texts and day numbers. A text is tried as a date in the short format first
// and goes on to the number conversion when it does not match.
QDateTime toMoment(const QVariant& value, const char16_t* function) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime:
        // A time alone is put on 30 December 1899, day zero of Delphi's date numbering.
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    case QMetaType::QDateTime:
        return value.toDateTime();
    default:
        break;
    }
    if (kindOf(value) == ValueKind::Text) {
        const QDate date = QDate::fromString(value.toString().trimmed(), formatSettings().shortDateFormat);
        if (date.isValid())
            return QDateTime(date, QTime(0, 0));
    }
    // A day number may come back as a date alone, which then gets midnight as its time.
    const QVariant moment = fromDayNumber(toDouble(value, QString::fromUtf16(function)), false);
    return moment.typeId() == QMetaType::QDate ? QDateTime(moment.toDate(), QTime(0, 0))
                                               : moment.toDateTime();
}

// Asks for one branch value after the condition, so IF(n = 0, 0, 10 / n) does not evaluate the
// division when n is 0.
QVariant fnIf(Args& args) {
    return toBoolean(args.value(0), QStringLiteral("IF")) ? args.value(1) : args.value(2);
}

QVariant fnFormatFloat(Args& args) {
    return formatFloat(text(args, 0), number(args, 1, u"FORMATFLOAT"));
}

QVariant fnFormatDateTime(Args& args) {
    return formatDateTime(text(args, 0), toMoment(args.value(1), u"FORMATDATETIME"));
}

QVariant fnStr(Args& args) {
    return text(args, 0);
}

QVariant fnInt(Args& args) {
    // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
    return wholeNumber(std::trunc(number(args, 0, u"INT")));
}

QVariant fnFrac(Args& args) {
    const double value = number(args, 0, u"FRAC");
    // Keeps the sign of the number: -2.75 gives -0.75, so INT and FRAC add up to the original
    // value.
    return value - std::trunc(value);
}

// Like Delphi's Round: halves go to the even neighbour.
QVariant fnRound(Args& args) {
    // Relies on the default floating-point rounding mode: 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2.
    return wholeNumber(std::nearbyint(number(args, 0, u"ROUND")));
}

// A start below 1 counts as 1 without shortening the count, so COPY('report', 0, 3) gives 'rep'. A
// start past the end or a count below 1 gives an empty text.
QVariant fnCopy(Args& args) {
    const QString value = text(args, 0);
    const qint64 start = std::max<qint64>(integer(args, 1, u"COPY"), 1);
    const qint64 count = integer(args, 2, u"COPY");
    if (start > value.size() || count <= 0)
        return QString();
    // Limiting the count to the text's length keeps the cast to qsizetype in range. COPY('report',
    // 4, 100) becomes mid(3, 6), which stops at the end and gives 'ort'.
    return value.mid(qsizetype(start - 1), qsizetype(std::min<qint64>(count, value.size())));
}

QVariant fnPos(Args& args) {
    // indexOf counts from 0 and gives -1 when nothing matches, so adding 1 yields both the 1-based
    // position and the 0 for absent. POS('po', 'report') is 3; letter case matters.
    return qint64(text(args, 1).indexOf(text(args, 0)) + 1);
}
QVariant fnLength(Args& args) {
    // Counts UTF-16 units, the same units COPY and POS work in, so a character outside the basic
    // plane counts as two.
    return qint64(text(args, 0).size());
}
QVariant fnUpperCase(Args& args) {
    return text(args, 0).toUpper();
}
QVariant fnLowerCase(Args& args) {
    return text(args, 0).toLower();
}
QVariant fnTrim(Args& args) {
    return trimBlanks(text(args, 0));
}

QVariant fnStrToDate(Args& args) {
    const QString value = text(args, 0);
    const QDate date = QDate::fromString(value.trimmed(), formatSettings().shortDateFormat);
    // The text must match the short date format as a whole apart from outer blanks; the message
    // quotes it untrimmed.
    if (!date.isValid())
        fail(QStringLiteral("'%1' is not a valid date").arg(value));
    return date;
}

QVariant fnStrToInt(Args& args) {
    const QString value = text(args, 0);
    bool ok = false;
    // Decimal digits with an optional sign; an empty text, "2.5" or a number beyond 64 bits clears
    // ok and fails.
    const qint64 result = value.trimmed().toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("'%1' is not a valid integer value").arg(value));
    return result;
}

// Shared by MAXNUM and MINNUM. Each argument is fetched once, and the winner is returned as it
// came, with its own type.
QVariant extreme(Args& args, bool wantMax) {
    const QVariant a = args.value(0);
    const QVariant b = args.value(1);
    for (const QVariant& value : {a, b}) {
        // Booleans are refused by name, even if toNumeric would accept them.
        if (!toNumeric(value) || kindOf(value) == ValueKind::Boolean)
            fail(QStringLiteral("%1 needs numbers, not %2")
                     .arg(wantMax ? u"MAXNUM" : u"MINNUM", kindName(value)));
    }
    const int order = compareValues(a, b);
    // For 3 and 7 the order is negative: MAXNUM compares false with true and takes b, 7, while
    // MINNUM compares false with false and takes a, 3. On a tie MAXNUM returns the first argument
    // and MINNUM the second.
    return (order >= 0) == wantMax ? a : b;
}
QVariant fnMaxNum(Args& args) {
    return extreme(args, true);
}
QVariant fnMinNum(Args& args) {
    return extreme(args, false);
}

QVariant fnDate(Args&) {
    return QDate::currentDate();
}
QVariant fnTime(Args&) {
    return QTime::currentTime();
}

// Each row holds the name, least and most arguments, category, help text and callback. Callbacks
// read their arguments by index without checking the count, so the limits must cover every index
// they use. Row order is also the order of standardFunctions().
const StandardFunction table[] = {
    {u"IF", 3, 3, u"Other", u"IF(<condition>, <value if true>, <value if false>)", fnIf},
    {u"FORMATFLOAT", 2, 2, u"Conversion",
     u"FORMATFLOAT(<format>, <number>) / number as text in a format like '#,##0.00'", fnFormatFloat},
    {u"FORMATDATETIME", 2, 2, u"Conversion",
     u"FORMATDATETIME(<format>, <date>) / date and time as text in a format like 'dd-mm-yyyy hh:nn'",
     fnFormatDateTime},
    {u"STR", 1, 1, u"Conversion", u"STR(<value>) / value as text", fnStr},
    {u"INT", 1, 1, u"Math", u"INT(<number>) / whole part of a number", fnInt},
    {u"FRAC", 1, 1, u"Math", u"FRAC(<number>) / fractional part of a number", fnFrac},
    {u"ROUND", 1, 1, u"Math", u"ROUND(<number>) / nearest whole number, halves to the even one", fnRound},
    {u"COPY", 3, 3, u"String", u"COPY(<text>, <start>, <count>) / part of a text, the first character is 1",
     fnCopy},
    {u"POS", 2, 2, u"String", u"POS(<part>, <text>) / where the part starts in the text, 0 when absent",
     fnPos},
    {u"LENGTH", 1, 1, u"String", u"LENGTH(<text>) / number of characters", fnLength},
    {u"UPPERCASE", 1, 1, u"String", u"UPPERCASE(<text>) / text in capitals", fnUpperCase},
    {u"LOWERCASE", 1, 1, u"String", u"LOWERCASE(<text>) / text in small letters", fnLowerCase},
    {u"TRIM", 1, 1, u"String", u"TRIM(<text>) / text without leading and trailing blanks", fnTrim},
    {u"STRTODATE", 1, 1, u"Conversion", u"STRTODATE(<text>) / date from a text in the short date format",
     fnStrToDate},
    {u"STRTOINT", 1, 1, u"Conversion", u"STRTOINT(<text>) / whole number from a text", fnStrToInt},
    {u"MAXNUM", 2, 2, u"Math", u"MAXNUM(<number>, <number>) / the larger number", fnMaxNum},
    {u"MINNUM", 2, 2, u"Math", u"MINNUM(<number>, <number>) / the smaller number", fnMinNum},
    {u"DATE", 0, 0, u"Date and time", u"DATE() / today's date", fnDate},
    {u"TIME", 0, 0, u"Date and time", u"TIME() / the time now", fnTime},
};

} // namespace

// The pointer leads into the static table, so it stays valid and must not be deleted.
const StandardFunction* findStandardFunction(const QString& name) {
    for (const StandardFunction& function : table) {
        if (name.compare(QStringView(function.name), Qt::CaseInsensitive) == 0)
            return &function;
    }
    return nullptr;
}

QList<const StandardFunction*> standardFunctions() {
    QList<const StandardFunction*> functions;
    for (const StandardFunction& function : table)
        functions.append(&function);
    return functions;
}

// Descriptions only; the list is built anew on each call.
QList<FunctionLibrary::Info> aggregateFunctions() {
    const QString category = QStringLiteral("Aggregate");
    return {
        {QStringLiteral("SUM"), category,
         QStringLiteral("SUM(<expression> [, <data band>]) / sum over the band's records")},
        {QStringLiteral("AVG"), category,
         QStringLiteral("AVG(<expression> [, <data band>]) / average over the band's records")},
        {QStringLiteral("MIN"), category,
         QStringLiteral("MIN(<expression> [, <data band>]) / smallest value in the band")},
        {QStringLiteral("MAX"), category,
         QStringLiteral("MAX(<expression> [, <data band>]) / largest value in the band")},
        {QStringLiteral("COUNT"), category,
         QStringLiteral("COUNT([<data band>]) / number of the band's records")},
    };
}

bool isAggregateFunction(const QString& name) {
    // Built at the first call and kept, so later lookups do not create the list again.
    static const QList<FunctionLibrary::Info> aggregates = aggregateFunctions();
    for (const FunctionLibrary::Info& info : aggregates) {
        // Compares the whole name, so MINNUM is not mistaken for MIN.
        if (info.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace ordexa::engine
