/*
 * Answers the calls that report expressions make to the zr functions. The call method finds the
 * name, evaluates the arguments to text and passes both on to dispatch, which runs the matching
 * case through the ini, conversion and text helpers or a member function. The accumulator and the
 * error flag stay in the object between calls: zrINT64ACC sets the sum, zrINT64ADD adds to it, and
 * zrINT64ERROR reports the flag and clears it. The ini reads and writes need an earlier zrINIFILE.
 */
#include "runtime/functions/zrfunctions.h"

#include "engine/model/report.h"
#include "runtime/functions/reportini.h"
#include "runtime/functions/zrconversions.h"
#include "runtime/functions/zrtextfunctions.h"
#include "support/formatsettings.h"
#include "support/interaction.h"
#include "support/trimblanks.h"

#include <algorithm>
#include <cmath>

namespace ordexa::design {

namespace {

// The values are positions in functionNames, so both lists must keep the same order. A name added
// to only one of them, or at another place, would send calls to the wrong case.
enum Function {
    zrABS,
    zrDATE2YMD,
    zrINICLEAR,
    zrINIFILE,
    zrINIREADFLOAT,
    zrINIREADSTRING,
    zrINIWRITESTRING,
    zrINSERTSPACES,
    zrINT64ACC,
    zrINT64ADD,
    zrINT64ERROR,
    zrISNUMBER,
    zrNUMBER,
    zrREPORTFILENAME,
    zrSAVEREPORT,
    zrSTRLEFTFILL,
    zrSTRREMOVE,
    zrSTRREPLACE,
    zrYMD2DATE,
};

const char16_t* const functionNames[] = {
    u"zrABS",           u"zrDATE2YMD",       u"zrINICLEAR",     u"zrINIFILE",        u"zrINIREADFLOAT",
    u"zrINIREADSTRING", u"zrINIWRITESTRING", u"zrINSERTSPACES", u"zrINT64ACC",       u"zrINT64ADD",
    u"zrINT64ERROR",    u"zrISNUMBER",       u"zrNUMBER",       u"zrREPORTFILENAME", u"zrSAVEREPORT",
    u"zrSTRLEFTFILL",   u"zrSTRREMOVE",      u"zrSTRREPLACE",   u"zrYMD2DATE",
};

// In the order the designer lists them.
const std::pair<const char16_t*, const char16_t*> helpTexts[] = {
    {u"zrABS", u"zrABS( <val> ) / return absolute value"},
    {u"zrDATE2YMD", u"zrDATE2YMD( <val> ) / convert date-string to YYYYMMDD (for use with SQL)"},
    {u"zrYMD2DATE", u"zrYMD2DATE( <val> ) / convert YYYYMMDD string to date-string"},
    {u"zrREPORTFILENAME", u"zrREPORTFILENAME() / Report filename"},
    {u"zrSAVEREPORT", u"zrSAVEREPORT()     / Save complete report (with modified variables)"},
    {u"zrNUMBER", u"zrNUMBER(<string>) / convert <string> to number."},
    {u"zrINSERTSPACES", u"zrINSERTSPACES(<string>) / Add 1 space between every character in <string>"},
    {u"zrSTRREMOVE", u"zrSTRREMOVE(<string>,<charsToRemove>) / Remove all occurences of all chars in "
                     u"<charstoremove> from <string>"},
    {u"zrSTRREPLACE", u"zrSTRREPLACE(<string>,<stringToSearch>,<replacementString>) / replace all "
                      u"occurences of <stringToSearch> in <string> with <replacementString>"},
    {u"zrSTRLEFTFILL", u"zrSTRLEFTFILL( <minimum number of chars>, <fill char> , <val>)"},
    {u"zrISNUMBER", u"zrISNUMBER(<val>) / returns TRUE if <val> is a valid number"},
    {u"zrINT64ACC", u"zrINT64ACC( <val> ) / set internal INT64 Accumulator"},
    {u"zrINT64ADD", u"zrINT64ADD(<string1> ) / INT64 numeric add string1 to internal Accumulator and "
                    u"return result as string "},
    {u"zrINT64ERROR", u"zrINT64ERROR() // returns internal error status for 64bit functions and "
                      u"zrIsNumber function, and resets it to False."},
    {u"zrINIFILE", u"zrINIFILE(<FileName>) / Setup Ini object"},
    {u"zrINIREADFLOAT", u"zrINIREADFLOAT(<Section>,<Value>,<Default>) / Read from inifile"},
    {u"zrINIREADSTRING", u"zrINIREADSTRING(<Section>,<Value>,<Default>) / Read from inifile"},
    {u"zrINICLEAR", u"zrINICLEAR() / Clear memory used by inifile"},
    {u"zrINIWRITESTRING", u"zrINIWRITESTRING(<Section>,<ParamName>,<Value>) // Write to inifile"},
};

// The answer of functions that have no result of their own, and of those that could not use their
// input.
const QVariant zero = qint64(0);

engine::Report& reportWithFileName() {
    engine::Report* report = engine::currentReport();
    if (!report || report->FileName().isEmpty())
        throw Exception(QStringLiteral("the report has no file name"));
    return *report;
}

} // namespace

// The three arguments as texts, and what it takes to evaluate one again.
struct Tzr_FrFunctions::Call {
    // The texts are copies, while the members below are references into the running call, so a
    // Call must not be kept after dispatch returns.
    QString a, b, c;
    const QString& cExpression;
    engine::Evaluator& evaluator;
    engine::EvalContext& context;
};

Tzr_FrFunctions::Tzr_FrFunctions() {
    for (const char16_t* name : functionNames)
        m_names.append(QString::fromUtf16(name));
    // The help list has its own order and plays no part in finding a function.
    for (const auto& [name, help] : helpTexts)
        m_help.append({QString::fromUtf16(name), QStringLiteral("Korvane"), QString::fromUtf16(help)});
}

QVariant Tzr_FrFunctions::call(const QString& name, const QStringList& arguments,
                               engine::Evaluator& evaluator, engine::EvalContext& context) {
    const auto found = std::find_if(m_names.cbegin(), m_names.cend(), [&name](const QString& known) {
        return known.compare(name, Qt::CaseInsensitive) == 0;
    });
    // An unknown name answers 0 without a message.
    if (found == m_names.cend())
        return zero;
    const int index = int(found - m_names.cbegin());
    try {
        // A missing argument is evaluated as an empty expression, because QStringList::value gives
        // an empty string beyond the end of the list.
        auto text = [&](int i) {
            return engine::valueToText(evaluator.evaluate(arguments.value(i), context));
        };
        // Three arguments are evaluated before the function is chosen, whether it uses them or
        // not. An Exception from evaluating one of them therefore ends the call before dispatch.
        const QString a = text(0);
        const QString b = text(1);
        const QString c = text(2);
        // Call refers to this string, so it needs a variable that lives until dispatch returns.
        const QString cExpression = arguments.value(2);
        return dispatch(index, {a, b, c, cExpression, evaluator, context});
    } catch (const Exception& error) {
        interaction().showMessage(QStringLiteral("Error in zrFRFunction : ") + error.message());
        return zero;
    }
}

QVariant Tzr_FrFunctions::dispatch(int index, const Call& call) {
    switch (Function(index)) {
    case zrABS:
        // A text that is no number gives 0 and leaves the error flag alone, unlike zrNUMBER.
        if (const auto value = tryStrToFloatEitherSeparator(call.a))
            return std::fabs(*value);
        return zero;
    case zrDATE2YMD:
        return dateToYmd(call.a);
    case zrINICLEAR:
        closeReportIni();
        return zero;
    case zrINIFILE:
        openReportIni(call.a);
        return zero;
    case zrINIREADFLOAT: {
        // The third argument is evaluated a second time to get the value itself, so a numeric
        // default does not pass through text. This happens before the file is read: a default that
        // is no number fails even when the key exists.
        const double defaultValue = numberOf(call.evaluator.evaluate(call.cExpression, call.context));
        return readIniFloat(reportIni(), call.a, call.b, defaultValue);
    }
    case zrINIREADSTRING:
        return trimBlanks(reportIni().ReadString(call.a, call.b, call.c));
    case zrINIWRITESTRING:
        reportIni().WriteString(call.a, call.b, call.c);
        return zero;
    case zrINSERTSPACES:
        return insertSpaces(call.a);
    case zrINT64ACC:
        return int64Acc(call.a);
    case zrINT64ADD:
        return int64Add(call.a);
    case zrINT64ERROR:
        return int64Error();
    case zrISNUMBER:
        return isNumber(call.a);
    case zrNUMBER:
        return number(call.a);
    case zrREPORTFILENAME: {
        const engine::Report* report = engine::currentReport();
        return report ? report->FileName() : QString();
    }
    case zrSAVEREPORT: {
        engine::Report& report = reportWithFileName();
        report.SaveToFile(report.FileName());
        return zero;
    }
    case zrSTRLEFTFILL:
        // With "5", "0" and "42" the result is "00042". A width that is no integer throws in
        // parseInteger.
        return leftFill(parseInteger(call.a), call.b, call.c);
    case zrSTRREMOVE:
        return removeCharacters(call.a, call.b);
    case zrSTRREPLACE:
        return replaceAll(call.a, call.b, call.c);
    case zrYMD2DATE:
        // An unreadable date answers a silent 0 here, whereas zrDATE2YMD throws and so shows a
        // message.
        if (const auto date = ymdToDate(call.a))
            return formatShortDate(*date);
        return zero;
    }
    return zero;
}

// A text that is no 64-bit number sets the flag and leaves the accumulator at its previous value.
QVariant Tzr_FrFunctions::int64Acc(const QString& value) {
    if (const auto parsed = parseInt64(value))
        m_accumulator = *parsed;
    else
        m_error = true;
    return zero;
}

// With 40 in the accumulator, "2" gives the text "42". The sum goes back as text, which keeps
// digits that a double would round off. Bad input leaves the sum as it was and answers the number
// 0.
QVariant Tzr_FrFunctions::int64Add(const QString& value) {
    const auto parsed = parseInt64(value);
    if (!parsed) {
        m_error = true;
        return zero;
    }
    // Overflow wraps around as two's complement, without an error.
    m_accumulator = qint64(quint64(m_accumulator) + quint64(*parsed));
    return QString::number(m_accumulator);
}

// The flag stays set through later successful calls until it is read here, so one check after a
// series of calls covers them all.
QVariant Tzr_FrFunctions::int64Error() {
    const bool wasSet = m_error;
    m_error = false;
    return wasSet;
}

// Both "1.5" and "1,5" count as numbers. An empty text is not one, but it does not raise the error
// flag either.
QVariant Tzr_FrFunctions::isNumber(const QString& value) {
    if (tryStrToFloatEitherSeparator(value))
        return true;
    if (!value.isEmpty())
        m_error = true;
    return false;
}

// The 0 for an unreadable text looks like a real 0, and only the error flag tells them apart. An
// empty text gives 0 without the flag.
QVariant Tzr_FrFunctions::number(const QString& value) {
    if (const auto parsed = tryStrToFloatEitherSeparator(value))
        return *parsed;
    if (!value.isEmpty())
        m_error = true;
    return zero;
}

void registerReportFunctions() {
    engine::registerFunctionLibrary(std::make_shared<Tzr_FrFunctions>());
}

} // namespace ordexa::design
