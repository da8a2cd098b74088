/*
 * Checks the text that number and date formats give, mostly by evaluating a layout expression
 * against variables in a TestContext. The format settings are global state shared by the tests:
 * the date and time formats are set once before the first test, while the decimal separator is set
 * again by each number test. Two tests skip the evaluator and call the number formatter directly,
 * one to compare its two ways of working and one to pin how halves round.
 */
#include "engine/expressions/expression.h"
#include "engine/expressions/formatfloat.h"
#include "support/formatsettings.h"
#include "testcontext.h"

#include <QTest>

using namespace ordexa;
using namespace ordexa::engine;

// FORMATFLOAT and FORMATDATETIME as layouts call them.
class TestExpressionFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the first test, so both formats hold for the whole run. The "c" row
    // prints them, and formatDateTimeOfText needs the day-first order to read its text.
    void initTestCase() {
        formatSettings().shortDateFormat = "dd-MM-yyyy";
        formatSettings().longTimeFormat = "HH:mm:ss";
    }

    void formatFloat_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("two decimals") << "0.00"
                                      << "1234.567"
                                      << "."
                                      << "1234.57";
        QTest::newRow("grouping") << "#,##0.00"
                                  << "1234567.891"
                                  << "."
                                  << "1,234,567.89";
        // A format is written with a comma for groups and a point for decimals, whatever the
        // settings say. With a comma as the decimal separator the two signs trade places in the
        // output.
        QTest::newRow("grouping with comma decimals") << "#,##0.00"
                                                      << "1234567.891"
                                                      << ","
                                                      << "1.234.567,89";
        QTest::newRow("grouping small") << "#,##0"
                                        << "999"
                                        << "."
                                        << "999";
        QTest::newRow("grouping negative") << "#,##0"
                                           << "-1234"
                                           << "."
                                           << "-1,234";
        // A # place drops a zero that carries no value, before the separator as well as after it:
        // 0.5 loses its leading 0 and its second decimal.
        QTest::newRow("optional digits") << "#.##"
                                         << "0.5"
                                         << "."
                                         << ".5";
        // With both decimals dropped, the separator goes too, so the text is "1" and not "1.".
        QTest::newRow("no fraction left") << "0.##"
                                          << "1"
                                          << "."
                                          << "1";
        QTest::newRow("leading zeros") << "000"
                                       << "7"
                                       << "."
                                       << "007";
        // Places before the separator are a minimum, not a limit, so no digits are cut off.
        QTest::newRow("more digits than places") << "0"
                                                 << "12345"
                                                 << "."
                                                 << "12345";
        QTest::newRow("negative") << "0"
                                  << "-2.4"
                                  << "."
                                  << "-2";
        // The sign depends on the rounded value: -0.4 rounds to 0 and has no minus.
        QTest::newRow("rounds to zero") << "0"
                                        << "-0.4"
                                        << "."
                                        << "0";
        // The second section writes the number without its sign and supplies its own marks, so
        // -3.5 is "(3.50)" and not "(-3.50)".
        QTest::newRow("negative section") << "0.00;(0.00)"
                                          << "-3.5"
                                          << "."
                                          << "(3.50)";
        // The third section also takes a number that merely rounds to zero: 0.001 at the two
        // decimals of the first section is 0.00, hence "nil".
        QTest::newRow("zero section") << "0.00;-0.00;'nil'"
                                      << "0.001"
                                      << "."
                                      << "nil";
        QTest::newRow("scientific") << "0.00E+00"
                                    << "1234.5"
                                    << "."
                                    << "1.23E+03";
        QTest::newRow("scientific negative exponent") << "0.0E-00"
                                                      << "0.00012"
                                                      << "."
                                                      << "1.2E-04";
        // E- writes a sign for negative exponents alone, where E+ also writes the plus. 1500 is
        // 1.5E3 here.
        QTest::newRow("scientific plus hidden") << "0.0E-0"
                                                << "1500"
                                                << "."
                                                << "1.5E3";
        // At one decimal 9.99 rounds to 10.0, which has two digits before the separator. The
        // mantissa has to go back to 1.0 and the exponent up from 0 to 1.
        QTest::newRow("scientific carry") << "0.0E+00"
                                          << "9.99"
                                          << "."
                                          << "1.0E+01";
        QTest::newRow("quoted literal") << "'EUR' #,##0"
                                        << "1500"
                                        << "."
                                        << "EUR 1,500";
        // 2.25 is exact in binary, so this is a true half and goes up to 2,3. Letters that are no
        // format codes pass through without quotes.
        QTest::newRow("text around") << "0.0 kg"
                                     << "2.25"
                                     << ","
                                     << "2,3 kg";
        QTest::newRow("empty format") << ""
                                      << "2.5"
                                      << ","
                                      << "2,5";
        // At 1e20 the places of the format no longer apply and the number comes out in scientific
        // form.
        QTest::newRow("too large for places") << "0.00"
                                              << "1e20"
                                              << "."
                                              << "1E20";
    }

    // The variables go in under upper-case names while the expression asks for [Format] and
    // [Number], so the lookup must ignore case. The row's separator is set last, just before the
    // evaluation that uses it, and it stays set after the test.
    void formatFloat() {
        QFETCH(QString, format);
        QFETCH(QString, number);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        formatSettings().decimalSeparator = '.';
        TestContext context;
        context.variables["NUMBER"] = number.toDouble();
        context.variables["FORMAT"] = format;
        formatSettings().decimalSeparator = separator.at(0);
        Evaluator evaluator;
        QCOMPARE(evaluator.evaluate("FORMATFLOAT([Format], [Number])", context).toString(), text);
    }

    // Formats of digit places alone take a shorter road; an empty quoted literal sends the same
    // format the general way, and both must give the same text for every number.
    void plainFormatsAsGeneral_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QChar>("separator");
        // Nine formats with two separators make 18 rows. "0." ends in a separator without
        // decimals, and one format asks for 15 decimals.
        const QStringList formats{
            "#,##0.00", "0.00", "#,##0", "0", "000.0", "#.000", "#,###.0000", "#,##0.000000000000000", "0."};
        for (const QString& format : formats)
            for (QChar separator : {QChar(u'.'), QChar(u',')})
                QTest::addRow("%s %c", qPrintable(format), char(separator.unicode())) << format << separator;
    }

    void plainFormatsAsGeneral() {
        QFETCH(QString, format);
        QFETCH(QChar, separator);
        formatSettings().decimalSeparator = separator;
        // The list mixes signed zeros, exact halves such as 0.125, decimal halves that binary
        // cannot hold such as 1.005, numbers whose rounding carries into a new digit such as
        // 999.5, and the smallest double above zero, 4.9e-324.
        std::vector<double> numbers{0.0,
                                    -0.0,
                                    0.5,
                                    1.5,
                                    2.5,
                                    -2.5,
                                    0.125,
                                    -0.125,
                                    0.375,
                                    1.005,
                                    2.675,
                                    0.005,
                                    -0.004,
                                    0.0049,
                                    9.995,
                                    99.995,
                                    999.5,
                                    -999.5,
                                    9999.5,
                                    1234.5,
                                    0.05,
                                    0.45,
                                    1e-7,
                                    5e-16,
                                    1e-300,
                                    4.9e-324,
                                    123456789.125,
                                    -98765432.105,
                                    999999999999.995,
                                    9.5e17,
                                    -9.99e17,
                                    1e18 - 64,
                                    12345.6789,
                                    -0.5,
                                    0.25};
        // Eighths are exact in binary, so values such as 0.125 and 0.375 are true halves at two
        // decimals. The loop runs from -250 to 249.625 in steps of 0.875.
        for (int cents = -2000; cents <= 2000; cents += 7)
            numbers.push_back(cents / 8.0);
        // 7919 shares no factor with 100000, so the 2000 amounts differ from one another. They lie
        // between 0 and 999.99, and odd steps are negative: step 1 gives -79.19.
        for (int i = 0; i < 2000; ++i)
            numbers.push_back((i * 7919 % 100000) / 100.0 * (i % 2 ? -1 : 1));
        // The engine:: prefix is needed because the test method formatFloat hides the function of
        // that name. QCOMPARE returns at the first difference, so the reset of the separator below
        // runs after a full pass.
        for (double number : numbers)
            QCOMPARE(engine::formatFloat(format, number), engine::formatFloat(format + "''", number));
        formatSettings().decimalSeparator = u'.';
    }

    // Halves go away from zero. Rounding to even would turn 0.125 into 0,12, and rounding upwards
    // would turn -1234.125 into -1.234,12. 999999.5 carries through six digits and gains a group.
    void plainFormatsRoundHalvesUp() {
        formatSettings().decimalSeparator = u',';
        QCOMPARE(engine::formatFloat("#,##0.00", 0.125), "0,13");
        QCOMPARE(engine::formatFloat("#,##0.00", -1234.125), "-1.234,13");
        QCOMPARE(engine::formatFloat("#,##0", 999999.5), "1.000.000");
        QCOMPARE(engine::formatFloat("0", 99.5), "100");
        QCOMPARE(engine::formatFloat("#,##0.00", -0.001), "0,00");
        formatSettings().decimalSeparator = u'.';
    }

    // The rows share one moment, Tuesday 5 March 2024 at 14:07:09.045. Its day, month and minute
    // differ, so mixing them up shows.
    void formatDateTime_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("date") << "dd-mm-yyyy"
                              << "05-03-2024";
        QTest::newRow("short parts and separator") << "d/m/yy"
                                                   << "5-3-24";
        QTest::newRow("time") << "hh:nn:ss"
                              << "14:07:09";
        // After an hour code mm means minutes. Read as the month it would give 14:03.
        QTest::newRow("mm after hour is minutes") << "hh:mm"
                                                  << "14:07";
        QTest::newRow("compact") << "yyyymmdd"
                                 << "20240305";
        QTest::newRow("twelve hours") << "h:nn am/pm"
                                      << "2:07 pm";
        // The quotes keep the D of Day from being read as a day code.
        QTest::newRow("quoted and month name") << "'Day' d mmm"
                                               << "Day 5 Mar";
        QTest::newRow("day name") << "dddd"
                                  << "Tuesday";
        QTest::newRow("milliseconds") << "zzz"
                                      << "045";
        QTest::newRow("long month") << "MMMM YYYY"
                                    << "March 2024";
        // c joins the short date and the long time from initTestCase with a space.
        QTest::newRow("c") << "c"
                           << "05-03-2024 14:07:09";
    }

    void formatDateTime() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        TestContext context;
        context.variables["MOMENT"] = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
        context.variables["FORMAT"] = format;
        Evaluator evaluator;
        QCOMPARE(evaluator.evaluate("FORMATDATETIME([Format], [Moment])", context).toString(), text);
    }

    // A date given as text is read by the short date format: 05-03 is 5 March. Read month first,
    // the result would be 2024-05-03. The slashes of the format come out as hyphens, as in the
    // "d/m/yy" row.
    void formatDateTimeOfText() {
        TestContext context;
        Evaluator evaluator;
        QCOMPARE(evaluator.evaluate("FORMATDATETIME('yyyy/mm/dd', '05-03-2024')", context).toString(),
                 QString("2024-03-05"));
    }
};

QTEST_GUILESS_MAIN(TestExpressionFormat)
#include "test_expressionformat.moc"
