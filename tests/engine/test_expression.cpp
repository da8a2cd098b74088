/*
 * Checks the expression language by giving an `Evaluator` source texts and comparing the value,
 * its type or the exact error message with what each row expects. Names in a text are resolved by
 * the context passed along with it, and calls to `tstJoin` and `tstFail` end up in a small
 * function library registered before the first test. That registration and the format settings are
 * shared by the whole process, while evaluators and contexts are made anew in each test run. Other
 * tests cover memo texts with bracketed expressions, the search for aggregates, and limits on
 * nesting and text length.
 */
#include "engine/expressions/expression.h"
#include "fuzzfixtures.h"
#include "support/formatsettings.h"
#include "testcontext.h"

#include <QTest>
#include <limits>

using namespace ordexa;
using namespace ordexa::engine;

namespace {

// Hands back what it got: the argument texts as written, and their values joined by "|".
class EchoLibrary : public FunctionLibrary {
public:
    // Holds the texts of the latest `tstJoin` call. The test object keeps a pointer to the
    // registered instance, so it can read them after an evaluation.
    QStringList lastArguments;

    // `If` is listed in another case than the standard IF on purpose: it sets up the name clash
    // that a row of `evaluate_data` resolves in favour of the standard function.
    QList<Info> functions() const override {
        return {{"tstJoin", "Test", "tstJoin(<a>, <b>) / values joined"},
                {"tstFail", "Test", "tstFail() / always fails"},
                {"If", "Test", "shadowed by the standard IF"}};
    }
    // Arguments arrive as source text, so nothing has been computed yet when this runs. Each one
    // is evaluated here with the caller's evaluator and context, which makes an argument an
    // expression of its own: an error inside it names the argument's text and not the whole call.
    QVariant call(const QString& name, const QStringList& arguments, Evaluator& evaluator,
                  EvalContext& context) override {
        // Thrown before `lastArguments` is touched. The evaluator is expected to turn this
        // EConvertError into an expression error reading "tstFail failed: no good".
        if (name.compare("tstFail", Qt::CaseInsensitive) == 0)
            throw EConvertError("no good");
        // Stored before the loop evaluates anything, so the texts are kept even if an argument
        // throws. A `tstJoin` nested in an argument would overwrite them, since its call runs
        // later.
        lastArguments = arguments;
        QStringList values;
        for (const QString& argument : arguments)
            values.append(valueToText(evaluator.evaluate(argument, context)));
        // A null argument leaves an empty part, because `valueToText` gives "" for null: the
        // values null and 1 become "|1".
        return values.join('|');
    }
};

// A variable whose expression names itself.
class SelfReferringContext : public EvalContext {
public:
    // Used for every lookup after the first. The outermost evaluation belongs to the caller's
    // evaluator; from then on this one is entered again while its earlier evaluations are still
    // running.
    Evaluator evaluator;
    // Asking for Loop evaluates "[Loop]", which asks for Loop again. No value is ever produced, so
    // the recursion ends only when the evaluator's own depth limit throws; without that limit the
    // call stack would run out.
    std::optional<QVariant> variable(const QString& name) override {
        return evaluator.evaluate('[' + name + ']', *this);
    }
};

// Gives an invalid QVariant the fixed word "null", so that rows can expect it like any type name.
// Other values give Qt's name, which keeps integer widths apart: "int" for 32 bits, "qlonglong"
// for 64.
QString typeOf(const QVariant& value) {
    return value.isValid() ? value.typeName() : "null";
}

// Flattens the calls into one comparable text, in the order found: function|argument|band, with
// ";" between calls. Missing parts stay empty, so a bare COUNT() reads "COUNT||", and an empty
// list gives "".
QString aggregateList(const QList<AggregateCall>& calls) {
    QStringList texts;
    for (const AggregateCall& call : calls)
        texts.append(call.function + '|' + call.argument + '|' + call.band);
    return texts.join(';');
}

} // namespace

// Qt Test pairs each slot with the slot of the same name plus `_data`, and runs it once for every
// row that one adds. A new case is therefore usually just a new row, with a tag that says which
// rule it holds.
class TestExpression : public QObject {
    Q_OBJECT

    std::shared_ptr<EchoLibrary> m_library = std::make_shared<EchoLibrary>();

    // Returns the message of the expression error, or "no error" if the evaluation succeeds, which
    // then fails the caller's comparison. Exceptions of other types are not caught and go on to
    // the test runner.
    QString errorOf(const QString& expression, EvalContext& context) {
        Evaluator evaluator;
        try {
            evaluator.evaluate(expression, context);
        } catch (const EExpressionError& error) {
            return error.message();
        }
        return "no error";
    }

private Q_SLOTS:
    // Runs once before the other tests. The expected texts depend on these settings: "1.5" needs
    // the point as decimal separator, and '10-03-2024' is read, and dates are written, as
    // day-month-year. Without the registration, `tstJoin` and `tstFail` would be unknown
    // functions.
    void initTestCase() {
        formatSettings().decimalSeparator = '.';
        formatSettings().shortDateFormat = "dd-MM-yyyy";
        formatSettings().longTimeFormat = "HH:mm:ss";
        registerFunctionLibrary(m_library);
    }

    // The type column separates results that look the same as text: "6 / 2" and "7 div 2" both
    // read "3", but the first is a double and the second a qlonglong.
    void evaluate_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");
        QTest::newRow("integer") << "42"
                                 << "42"
                                 << "qlonglong";
        QTest::newRow("decimal") << "1.5"
                                 << "1.5"
                                 << "double";
        QTest::newRow("exponent") << "2E3"
                                  << "2000"
                                  << "double";
        QTest::newRow("text with quote") << "'it''s'"
                                         << "it's"
                                         << "QString";
        QTest::newRow("empty text") << "''"
                                    << ""
                                    << "QString";
        // Reads as "" just like the empty text above, but it has no value at all: the type is null
        // and not QString.
        QTest::newRow("blank expression") << "  "
                                          << ""
                                          << "null";
        QTest::newRow("precedence") << "2 + 3 * 4"
                                    << "14"
                                    << "qlonglong";
        QTest::newRow("parentheses") << "(2 + 3) * 4"
                                     << "20"
                                     << "qlonglong";
        QTest::newRow("left to right") << "10 - 4 - 3"
                                       << "3"
                                       << "qlonglong";
        QTest::newRow("division is real") << "7 / 2"
                                          << "3.5"
                                          << "double";
        QTest::newRow("exact division stays real") << "6 / 2"
                                                   << "3"
                                                   << "double";
        QTest::newRow("div") << "7 div 2"
                             << "3"
                             << "qlonglong";
        // The remainder takes the sign of the left operand: -7 = 3 * -2 - 1, so the result is -1
        // and not 2.
        QTest::newRow("mod of negative") << "-7 mod 3"
                                         << "-1"
                                         << "qlonglong";
        QTest::newRow("keywords in any case") << "7 DiV 2 + 7 MOD 2"
                                              << "4"
                                              << "qlonglong";
        // A real is accepted by `div` as long as its value is whole. 7.0 passes and gives an
        // integer, while "5.5 mod 2" is one of the rows in `errors_data`.
        QTest::newRow("div of whole reals") << "7.0 div 2"
                                            << "3"
                                            << "qlonglong";
        QTest::newRow("unary minus") << "-(2 + 3) * 2"
                                     << "-10"
                                     << "qlonglong";
        QTest::newRow("double minus") << "- -2"
                                      << "2"
                                      << "qlonglong";
        // The left operand is the largest 64-bit signed integer. Adding 1 must not wrap to a
        // negative number, so the sum becomes a double, written with 15 significant digits.
        QTest::newRow("overflow turns real") << "9223372036854775807 + 1"
                                             << "9.22337203685478E18"
                                             << "double";
        QTest::newRow("mixed") << "1 + 0.5"
                               << "1.5"
                               << "double";
        QTest::newRow("concatenation") << "'a' + 'b'"
                                       << "ab"
                                       << "QString";
        // With text on one side `+` joins, so 3 is turned into text. The next row goes the other
        // way: `*` has no meaning for text, so '4' is read as a number.
        QTest::newRow("text and number") << "'Page ' + 3"
                                         << "Page 3"
                                         << "QString";
        QTest::newRow("numeric text in arithmetic") << "'4' * 2"
                                                    << "8"
                                                    << "qlonglong";
        QTest::newRow("equal numbers") << "1 = 1.0"
                                       << "True"
                                       << "bool";
        QTest::newRow("text case-sensitive") << "'a' = 'A'"
                                             << "False"
                                             << "bool";
        QTest::newRow("text order") << "'a' < 'b'"
                                    << "True"
                                    << "bool";
        QTest::newRow("not equal") << "3 <> 4"
                                   << "True"
                                   << "bool";
        QTest::newRow("less or equal") << "4 <= 4"
                                       << "True"
                                       << "bool";
        QTest::newRow("greater or equal") << "3 >= 4"
                                          << "False"
                                          << "bool";
        QTest::newRow("and before or") << "1 < 2 and 3 > 4 or 5 = 5"
                                       << "True"
                                       << "bool";
        // The comparison is made first: not (1 = 2) is not False, hence True.
        QTest::newRow("not before comparison") << "not 1 = 2"
                                               << "True"
                                               << "bool";
        // On two integers `and` works bit by bit: 110 and 011 share only 010, which is 2.
        QTest::newRow("integers and bitwise") << "6 and 3"
                                              << "2"
                                              << "qlonglong";
        QTest::newRow("Boolean literals") << "True and not False"
                                          << "True"
                                          << "bool";
        // The left side is False, so the right side must be skipped; evaluating it would raise a
        // division by zero. Report expressions can guard a division in this way.
        QTest::newRow("guard skips right side") << "(0 <> 0) and (1 div 0 = 1)"
                                                << "False"
                                                << "bool";
        // This row and the three after it fix how null acts beside another operand: it counts as 0
        // in a sum, equals both '' and 0, and joins as an empty text. Left alone it stays null.
        QTest::newRow("null plus number") << "[Empty] + 1"
                                          << "1"
                                          << "qlonglong";
        QTest::newRow("null is empty text") << "[Empty] = ''"
                                            << "True"
                                            << "bool";
        QTest::newRow("null is zero") << "[Empty] = 0"
                                      << "True"
                                      << "bool";
        QTest::newRow("null joins as empty") << "'x' + [Empty]"
                                             << "x"
                                             << "QString";
        QTest::newRow("null alone") << "[Empty]"
                                    << ""
                                    << "null";
        QTest::newRow("null field") << "Items.\"Missing\""
                                    << ""
                                    << "null";
        QTest::newRow("bracketed variable") << "[Total] * 2"
                                            << "24"
                                            << "qlonglong";
        // Total is 12 in the test context. It is found without brackets and in another case; a
        // name with blanks, as in the next row, is written in brackets.
        QTest::newRow("bare variable any case") << "total + 1"
                                                << "13"
                                                << "qlonglong";
        QTest::newRow("variable with blanks") << "[Total amount]"
                                              << "99.5"
                                              << "double";
        QTest::newRow("field") << "Items.\"Amount\" / 2"
                               << "125"
                               << "double";
        QTest::newRow("bracketed field") << "[Items.\"Name\"]"
                                         << "Bolt"
                                         << "QString";
        QTest::newRow("field without quotes") << "items.name"
                                              << "Bolt"
                                              << "QString";
        QTest::newRow("member") << "Memo1.Text"
                                << "hello"
                                << "QString";
        QTest::newRow("member path") << "Query.SQL.Count"
                                     << "3"
                                     << "int";
        QTest::newRow("indexed member") << "Rows.Fields['naam']"
                                        << "Rows.Fields[naam]"
                                        << "QString";
        // The test context answers an indexed member with its own name and the index value, which
        // shows that the index was evaluated first: 'na' + 'am' arrives as naam, and [[Name]] as
        // Ann. The member's name keeps the case it was written in.
        QTest::newRow("index is an expression") << "rows.FIELDS['na' + 'am'] + [rows.Fields[[Name]]]"
                                                << "rows.FIELDS[naam]rows.Fields[Ann]"
                                                << "QString";
        QTest::newRow("page counters") << "[PAGE#] + ' of ' + TOTALPAGES"
                                       << "3 of 7"
                                       << "QString";
        QTest::newRow("report date") << "DATE"
                                     << "05-03-2024"
                                     << "QDate";
        // A date plus a number is a date that many days later. Subtracting two dates, as in the
        // next row, gives a plain number instead: 10 March minus 5 March is 5, as a double.
        QTest::newRow("date plus days") << "DATE + 1"
                                        << "06-03-2024"
                                        << "QDate";
        QTest::newRow("days between dates") << "STRTODATE('10-03-2024') - [DATE]"
                                            << "5"
                                            << "double";
        QTest::newRow("date order") << "STRTODATE('10-03-2024') > DATE"
                                    << "True"
                                    << "bool";
        QTest::newRow("IF with bracket in text") << "IF([Total] > 0, 'a]b', 'c')"
                                                 << "a]b"
                                                 << "QString";
        // The branch not taken holds a division by zero, so the row passes only if IF leaves it
        // unevaluated.
        QTest::newRow("IF evaluates its branch only") << "IF(1 = 1, 'ok', 1 div 0)"
                                                      << "ok"
                                                      << "QString";
        // STR returns text, so `+` joins "1.5" and "2" to "1.52"; a numeric sum would be 3.5.
        QTest::newRow("STR") << "STR(1.5) + STR(2)"
                             << "1.52"
                             << "QString";
        // Cuts towards zero: -3.7 gives -3, where rounding down would give -4.
        QTest::newRow("INT") << "INT(-3.7)"
                             << "-3"
                             << "qlonglong";
        QTest::newRow("FRAC") << "FRAC(2.25)"
                              << "0.25"
                              << "double";
        // A half goes to the even neighbour, so 2.5 becomes 2 while 3.5 in the next row becomes 4.
        // Always rounding halves up would turn 2.5 into 3.
        QTest::newRow("ROUND half to even") << "ROUND(2.5)"
                                            << "2"
                                            << "qlonglong";
        QTest::newRow("ROUND up") << "ROUND(3.5)"
                                  << "4"
                                  << "qlonglong";
        QTest::newRow("ROUND negative") << "ROUND(-2.6)"
                                        << "-3"
                                        << "qlonglong";
        QTest::newRow("COPY") << "COPY('abcdef', 2, 3)"
                              << "bcd"
                              << "QString";
        // Positions start at 1. A start before that moves to the first character and the count is
        // kept: 2 characters, "ab", and not just "a".
        QTest::newRow("COPY from before the start") << "COPY('abc', 0, 2)"
                                                    << "ab"
                                                    << "QString";
        QTest::newRow("COPY beyond the end") << "COPY('abc', 5, 1)"
                                             << ""
                                             << "QString";
        // Adding start and count would overflow 64 bits, so the count has to be limited to what is
        // left of the text, here "bc".
        QTest::newRow("COPY huge count") << "COPY('abc', 2, 9223372036854775807)"
                                         << "bc"
                                         << "QString";
        QTest::newRow("POS") << "POS('cd', 'abcdef')"
                             << "3"
                             << "qlonglong";
        QTest::newRow("POS absent") << "POS('x', 'abc')"
                                    << "0"
                                    << "qlonglong";
        QTest::newRow("LENGTH") << "LENGTH('abc') + LENGTH([Empty])"
                                << "3"
                                << "qlonglong";
        QTest::newRow("UPPERCASE") << "UPPERCASE('aBc')"
                                   << "ABC"
                                   << "QString";
        QTest::newRow("LOWERCASE any case name") << "lowercase('aBc')"
                                                 << "abc"
                                                 << "QString";
        QTest::newRow("TRIM") << "TRIM('  a b  ')"
                              << "a b"
                              << "QString";
        QTest::newRow("STRTODATE") << "STRTODATE('05-03-2024')"
                                   << "05-03-2024"
                                   << "QDate";
        QTest::newRow("STRTOINT") << "STRTOINT(' 42 ') + 1"
                                  << "43"
                                  << "qlonglong";
        QTest::newRow("MAXNUM") << "MAXNUM(3, 7.5)"
                                << "7.5"
                                << "double";
        // The chosen operand keeps its own type: 3 comes back as an integer although it was
        // compared with a real.
        QTest::newRow("MINNUM") << "MINNUM(3, 7.5)"
                                << "3"
                                << "qlonglong";
        QTest::newRow("FORMATFLOAT") << "FORMATFLOAT('#,##0.00', [Total amount] * 100)"
                                     << "9,950.00"
                                     << "QString";
        QTest::newRow("FORMATDATETIME") << "FORMATDATETIME('yyyymmdd', DATE)"
                                        << "20240305"
                                        << "QString";
        QTest::newRow("library gets its arguments unevaluated") << "tstJoin([Total] + 1, 'a' + 'b')"
                                                                << "13|ab"
                                                                << "QString";
        // Had the library been called, the result would be its joined values "True|x|y".
        QTest::newRow("library clash: the standard function wins") << "if(1 = 1, 'x', 'y')"
                                                                   << "x"
                                                                   << "QString";
        // 1 plus 100000 times 1. A chain of operators is long but not nested, so it has to pass,
        // although the 5000 levels in `deepInputFailsCleanly_data` are refused. An evaluator that
        // recursed once per operator would be at risk here.
        QTest::newRow("long sum") << "1" + QString("+1").repeated(100000) << "100001"
                                  << "qlonglong";
    }

    // Context and evaluator are new for each row, so no row can lean on a value or a parsed
    // expression left by another.
    void evaluate() {
        QFETCH(QString, expression);
        QFETCH(QString, text);
        QFETCH(QString, type);
        TestContext context;
        Evaluator evaluator;
        const QVariant value = evaluator.evaluate(expression, context);
        QCOMPARE(valueToText(value), text);
        QCOMPARE(typeOf(value), type);
    }

    // Whole numbers of every integer type read as QString::number writes them.
    void integerTexts_data() {
        QTest::addColumn<QVariant>("value");
        for (const qint64 number :
             {qint64(0), qint64(7), qint64(-7), qint64(1234567890), qint64(INT32_MIN), qint64(INT32_MAX),
              std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()}) {
            // Numbers that fit 32 bits get a row as int as well as one as long long. The two
            // 64-bit limits do not fit and get the second row only. The type in the tag keeps the
            // tags distinct.
            if (number >= INT32_MIN && number <= INT32_MAX)
                QTest::addRow("int %lld", qlonglong(number)) << QVariant(int(number));
            QTest::addRow("long long %lld", qlonglong(number)) << QVariant(qlonglong(number));
        }
        QTest::newRow("unsigned") << QVariant(std::numeric_limits<qulonglong>::max());
        // `fromValue` keeps the type short; the plain constructor would promote the number to int
        // and test nothing new.
        QTest::newRow("short") << QVariant::fromValue(short(-12));
    }

    void integerTexts() {
        QFETCH(QVariant, value);
        QCOMPARE(valueToText(value), QString::number(value.toLongLong()));
    }

    // Arguments are split at commas outside quotes, so 'a,b' stays whole. Blanks around an
    // argument are dropped and those inside it are kept. The upper-case name still reaches
    // `tstJoin`, and the joined result is of no interest here.
    void libraryReceivesArgumentTexts() {
        TestContext context;
        Evaluator evaluator;
        evaluator.evaluate("TSTJOIN( [Total] + 1 , 'a,b', Items.\"Name\")", context);
        QCOMPARE(m_library->lastArguments, QStringList({"[Total] + 1", "'a,b'", "Items.\"Name\""}));
    }

    void registeredFunctionsListEveryLibraryOnce() {
        // Counts on `initTestCase` having registered the first instance. If this second one were
        // accepted, its functions would be listed twice and `joins` would be 2.
        registerFunctionLibrary(std::make_shared<EchoLibrary>()); // the same kind again: ignored
        int joins = 0;
        bool standardListed = false;
        bool aggregateListed = false;
        for (const FunctionLibrary::Info& info : registeredFunctions()) {
            // Adds 1 for each matching entry, as a bool counts as 0 or 1. The name alone would not
            // do: the category must match too.
            joins += info.name == "tstJoin" && info.category == "Test";
            standardListed = standardListed || info.name == "FORMATFLOAT";
            aggregateListed = aggregateListed || (info.name == "SUM" && info.category == "Aggregate");
        }
        QCOMPARE(joins, 1);
        QVERIFY(standardListed);
        QVERIFY(aggregateListed);
    }

    // Both calls use the same evaluator and the same text, so a parsed form may be reused but its
    // result may not: 12 + 1 is 13 first, then 20 + 1 is 21.
    void cachedExpressionSeesNewValues() {
        TestContext context;
        Evaluator evaluator;
        QCOMPARE(evaluator.evaluate("[Total] + 1", context).toLongLong(), 13);
        // The context keeps its variables under upper-case names, so [Total] is replaced through
        // the key TOTAL.
        context.variables["TOTAL"] = 20;
        QCOMPARE(evaluator.evaluate("[Total] + 1", context).toLongLong(), 21);
    }

    void expandText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expanded");
        QTest::newRow("plain") << "no brackets"
                               << "no brackets";
        QTest::newRow("variable") << "Total: [Total]."
                                  << "Total: 12.";
        QTest::newRow("several") << "[Name] has [Items.\"Amount\"] of [Items.\"Name\"]"
                                 << "Ann has 250 of Bolt";
        // The end of an expression is not simply the next "]": the one closing [Total] and the one
        // inside the quoted text both have to be passed over.
        QTest::newRow("nested brackets and quoted bracket") << "[IF([Total] > 0, 'a]b', 'c')]"
                                                            << "a]b";
        QTest::newRow("bracket in bracket") << "[[Total] + 1]"
                                            << "13";
        QTest::newRow("name with blanks") << "[Total amount]"
                                          << "99.5";
        // Quotes have a meaning only inside brackets. If the first one opened a text here, [Name]
        // might be taken as part of it and not be replaced.
        QTest::newRow("quotes outside expressions") << "'q' [Name]'s"
                                                    << "'q' Ann's";
        // A bracket that is never closed is copied as it stands and raises no error, so that plain
        // text in a memo may contain one.
        QTest::newRow("unclosed bracket is text") << "a [Total"
                                                  << "a [Total";
        QTest::newRow("stray closing bracket") << "] [Total]"
                                               << "] 12";
        QTest::newRow("null") << "<[Empty]>"
                              << "<>";
        // The test context answers an aggregate with its unevaluated argument and its band, joined
        // by ";". This shows what the evaluator handed over and computes no total.
        QTest::newRow("aggregate") << "[SUM([Items.\"Amount\"], MasterData1)]"
                                   << "SUM([Items.\"Amount\"];MasterData1)";
    }

    void expandText() {
        QFETCH(QString, text);
        QFETCH(QString, expanded);
        TestContext context;
        Evaluator evaluator;
        QCOMPARE(evaluator.expandText(text, context), expanded);
    }

    void expandTextWithFormat() {
        TestContext context;
        Evaluator evaluator;
        // Receives the value itself and not its text, and is applied to each bracketed expression.
        // The words between them, " and " and ".", pass unchanged.
        const auto format = [](const QVariant& value) { return '<' + valueToText(value) + '>'; };
        QCOMPARE(evaluator.expandText("[Total] and [Name].", context, format), QString("<12> and <Ann>."));
    }

    // With `isMemoText` true the expressions are the bracketed parts of the text; with false the
    // whole text is one expression. No context is needed, as nothing is evaluated.
    void findAggregates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isMemoText");
        QTest::addColumn<QString>("found");
        QTest::newRow("memo") << "Sum: [SUM([Items.\"Amount\"])] avg [AVG(Items.\"Amount\", MasterData1)]"
                              << true << "SUM|[Items.\"Amount\"]|;AVG|Items.\"Amount\"|MasterData1";
        // Function names are reported in upper case. A single band name given to COUNT is taken as
        // the band and not as the argument, and a band name with a blank is written in quotes,
        // which are removed.
        QTest::newRow("counts") << "COUNT() + count(MasterData1) + Count([Total], 'Band 2')" << false
                                << "COUNT||;COUNT||MasterData1;COUNT|[Total]|Band 2";
        QTest::newRow("inside calls") << "IF(MAX(Items.\"Amount\") > 1, MIN( [Total] ), 0)" << false
                                      << "MAX|Items.\"Amount\"|;MIN|[Total]|";
        // The part that cannot be parsed is passed over without an error and the search goes on,
        // so SUM(1) is still found.
        QTest::newRow("bad expression skipped") << "[SUM(] [SUM(1)]" << true << "SUM|1|";
        QTest::newRow("none") << "[Total] + 1" << true << "";
    }

    void findAggregates() {
        QFETCH(QString, text);
        QFETCH(bool, isMemoText);
        QFETCH(QString, found);
        QCOMPARE(aggregateList(Evaluator::findAggregates(text, isMemoText)), found);
    }

    // Totals share a record's value only where the expression reads one field and does nothing else.
    void isFieldRead_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<bool>("fieldRead");
        QTest::newRow("bracketed field") << "[Items.\"Amount\"]" << true;
        QTest::newRow("bare field") << "Items.\"Amount\"" << true;
        // Without quotes the name after the point could also be an object's property, so this does
        // not count as a plain field read.
        QTest::newRow("property or field") << "Items.Amount" << false;
        QTest::newRow("field in a sum") << "Items.\"Amount\" + 1" << false;
        QTest::newRow("function") << "RANDOM(Items.\"Amount\")" << false;
        QTest::newRow("variable") << "[Total]" << false;
        QTest::newRow("empty") << "" << false;
        // Text that cannot be parsed gives false and no exception, so a caller may ask before it
        // knows whether the expression is valid.
        QTest::newRow("syntax error") << "Items.\"Amount" << false;
    }

    void isFieldRead() {
        QFETCH(QString, expression);
        QFETCH(bool, fieldRead);
        QCOMPARE(Evaluator::isFieldRead(expression), fieldRead);
    }

    // Positions count from 1 in the whole text. A missing end is reported one past the last
    // character: "1 +" has 3 characters, so its position is 4.
    void errors_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing operand")
            << "1 +"
            << "Expression \"1 +\": syntax error at position 4: an operand is missing";
        QTest::newRow("missing parenthesis")
            << "(1"
            << "Expression \"(1\": syntax error at position 3: \")\" expected but the end found";
        QTest::newRow("open text") << "'abc"
                                   << "Expression \"'abc\": syntax error at position 1: text is not closed";
        QTest::newRow("two operands") << "1 2"
                                      << "Expression \"1 2\": syntax error at position 3: an operator or the "
                                         "end expected but \"2\" found";
        QTest::newRow("bad character")
            << "1 ? 2"
            << "Expression \"1 ? 2\": syntax error at position 3: unexpected character \"?\"";
        QTest::newRow("empty brackets")
            << "[ ] + 1"
            << "Expression \"[ ] + 1\": syntax error at position 2: empty brackets";
        QTest::newRow("argument count")
            << "COPY('a')"
            << "Expression \"COPY('a')\": syntax error at position 1: COPY takes 3 argument(s), not 1";
        QTest::newRow("band name") << "SUM(1, 2)"
                                   << "Expression \"SUM(1, 2)\": syntax error at position 8: SUM expects a "
                                      "data band's name as its second argument";
        QTest::newRow("unknown variable") << "Unknown + 1"
                                          << "Expression \"Unknown + 1\": unknown variable \"Unknown\"";
        QTest::newRow("unknown function") << "NOFUNC(1)"
                                          << "Expression \"NOFUNC(1)\": unknown function \"NOFUNC\"";
        QTest::newRow("unknown field") << "Items.\"Nope\""
                                       << "Expression \"Items.\"Nope\"\": unknown field Items.\"Nope\"";
        QTest::newRow("unknown indexed property")
            << "Memo1.Lines[1]"
            << "Expression \"Memo1.Lines[1]\": unknown indexed property Memo1.Lines";
        QTest::newRow("empty index")
            << "Rows.Fields[ ]"
            << "Expression \"Rows.Fields[ ]\": syntax error at position 12: an index is missing between the "
               "brackets";
        QTest::newRow("index after a field")
            << "Items.\"Name\"['x']"
            << "Expression \"Items.\"Name\"['x']\": syntax error at position 13: an operator or the end "
               "expected but ['x'] found";
        // The index is parsed as part of the whole expression, so the position is not relative to
        // it: the bracket opens at 12, and the operand is missing at 16, where the bracket closes.
        QTest::newRow("bad index")
            << "Rows.Fields[1 +]"
            << "Expression \"Rows.Fields[1 +]\": syntax error at position 16: an operand "
               "is missing";
        QTest::newRow("bad operands")
            << "'a' - 1"
            << "Expression \"'a' - 1\": bad operand types for \"-\": text 'a' and number 1";
        QTest::newRow("Boolean in arithmetic")
            << "True * 2"
            << "Expression \"True * 2\": bad operand types for \"*\": Boolean True and number 2";
        QTest::newRow("div by zero") << "1 div 0"
                                     << "Expression \"1 div 0\": division by zero";
        // Real division by zero is an error as well; it does not yield infinity.
        QTest::newRow("divide by zero") << "1 / 0.0"
                                        << "Expression \"1 / 0.0\": division by zero";
        QTest::newRow("mod of real")
            << "5.5 mod 2"
            << "Expression \"5.5 mod 2\": \"mod\" needs a whole number, not number 5.5";
        QTest::newRow("not a number") << "ROUND('x')"
                                      << "Expression \"ROUND('x')\": ROUND needs a number, not text 'x'";
        QTest::newRow("not an integer") << "STRTOINT('x')"
                                        << "Expression \"STRTOINT('x')\": 'x' is not a valid integer value";
        // The text fits the date format, but February has no 31st day. It is refused and not
        // carried over into March.
        QTest::newRow("not a date")
            << "STRTODATE('31-02-2024')"
            << "Expression \"STRTODATE('31-02-2024')\": '31-02-2024' is not a valid date";
        QTest::newRow("IF condition") << "IF('x', 1, 2)"
                                      << "Expression \"IF('x', 1, 2)\": IF needs a Boolean, not text 'x'";
        QTest::newRow("no aggregates here") << "SUM(1) + 0"
                                            << "Expression \"SUM(1) + 0\": SUM is not available here";
        QTest::newRow("library failure") << "tstFail()"
                                         << "Expression \"tstFail()\": tstFail failed: no good";
        // The argument is evaluated as its own expression by the library, so the message names "1
        // div 0" and is not wrapped in a "tstJoin failed" text.
        QTest::newRow("inner expression named") << "tstJoin(1 div 0)"
                                                << "Expression \"1 div 0\": division by zero";
    }

    void errors() {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        // The plain base context knows no variables, fields or totals, which is what the "unknown"
        // and "not available here" rows rely on.
        EvalContext context;
        QCOMPARE(errorOf(expression, context), message);
    }

    // Each row nests a different construct 5000 deep, since each can lead the parser into
    // recursion by its own path. All must stop at the nesting limit with an error before the call
    // stack is used up.
    void deepInputFailsCleanly_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("parentheses") << QString(5000, '(') + "1" + QString(5000, ')');
        QTest::newRow("brackets") << QString(5000, '[') + "x" + QString(5000, ']');
        QTest::newRow("minus signs") << QString(5000, '-') + "1";
        QTest::newRow("not") << QString("not ").repeated(5000) + "True";
        QTest::newRow("calls") << QString("INT(").repeated(5000) + "1" + QString(5000, ')');
        QTest::newRow("indexes") << QString("Rows.Fields[").repeated(5000) + "1" + QString(5000, ']');
    }

    void deepInputFailsCleanly() {
        QFETCH(QString, expression);
        EvalContext context;
        QVERIFY(errorOf(expression, context).contains("nested too deeply"));
    }

    // Texts past the language's limit fail, whether an operator or a memo would join them.
    void overlongTextFails_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isMemo");
        QTest::newRow("operator") << "[Big] + [Big]" << false;
        QTest::newRow("memo") << "[Big] and [Big]" << true;
    }
    void overlongTextFails() {
        QFETCH(QString, text);
        QFETCH(bool, isMemo);
        TestContext context;
        // Each text of 9000000 characters is allowed by itself; only joining two goes past
        // 16777216. The sum has 18000000 characters, the memo 5 more for " and ".
        context.variables.insert("BIG", QString(9'000'000, 'x'));
        Evaluator evaluator;
        try {
            // `toString` gives both branches the type QString, as the conditional operator needs;
            // the result itself is dropped.
            isMemo ? evaluator.expandText(text, context) : evaluator.evaluate(text, context).toString();
            QFAIL("no error");
        } catch (const EExpressionError& error) {
            QCOMPARE(error.message(),
                     "Expression \"" + text + "\": the text would be longer than 16777216 characters");
        }
    }

    void selfReferringVariableFails() {
        SelfReferringContext context;
        QVERIFY(errorOf("[Loop]", context).contains("evaluate each other too deeply"));
    }

    // Inputs that once broke the parser or the evaluator: each must give a value or an error.
    void fuzzFixtures() {
        const QStringList texts = fuzzFixtureTexts("*.expr");
        // With no fixtures found the loop would run zero times and the test would pass without
        // having checked anything.
        QVERIFY(!texts.isEmpty());
        for (const QString& text : texts) {
            TestContext context;
            Evaluator evaluator;
            try {
                // Each text is tried as a memo and then as one expression. An expression error is
                // an accepted outcome; a crash or an exception of another type is not.
                evaluator.expandText(text, context);
                evaluator.evaluate(text, context);
            } catch (const EExpressionError&) {
            }
        }
    }
};

// Runs without a GUI application, so no display is needed. A test that uses fonts or pixmaps would
// need `QTEST_MAIN` instead.
QTEST_GUILESS_MAIN(TestExpression)
#include "test_expression.moc"
