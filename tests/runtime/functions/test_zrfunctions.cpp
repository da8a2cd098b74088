/*
 * Evaluates expressions given as text through ZrFixture and checks three things about the report
 * functions: the value they return, the messages they show and the flag that zrINT64ERROR()
 * reports. The tables come from the _data slots, and the slot of the same name runs once for each
 * row. The accumulator, the flag and the format settings live outside the single evaluation, so
 * what one expression does is seen by the next. For this reason init() resets flag and messages
 * before each row, and the order of the checks inside a test matters. The last tests look at the
 * function lists themselves instead of evaluating anything.
 */
#include "zrfixture.h"

#include "support/formatsettings.h"

#include <QTest>

using namespace ordexa;

// One fixture object serves all rows, so its constructor registers the functions once and its
// message list grows until takeMessages() empties it.
class TestZrFunctions : public QObject {
    Q_OBJECT

    ZrFixture zr;

    // Reading the flag also clears it: accumulatorRejectsNonIntegers() gets True from the first
    // call and False from the second. Call it once per check, after the expression under test.
    bool errorFlag() { return zr.value("zrINT64ERROR()").toBool(); }

private Q_SLOTS:
    // The result of errorFlag() is dropped on purpose; the call is here only to clear a flag left
    // set by the row before.
    void init() {
        errorFlag();
        zr.takeMessages();
    }

    void texts_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("result");
        QTest::newRow("abs") << "zrABS('-2.5')"
                             << "2.5";
        QTest::newRow("abs of a number") << "zrABS(-7)"
                                         << "7";
        // Text that is no number counts as 0. texts() also demands that this happens without a
        // message and without raising the flag.
        QTest::newRow("abs of no number") << "zrABS('x')"
                                          << "0";
        QTest::newRow("insert spaces") << "zrINSERTSPACES('abc')"
                                       << "a b c ";
        QTest::newRow("insert spaces in nothing") << "zrINSERTSPACES('')"
                                                  << "";
        // The value is trimmed before it is filled: ' 42 ' becomes 42, and three zeros bring it to
        // width 5.
        QTest::newRow("fill") << "zrSTRLEFTFILL(5, '0', ' 42 ')"
                              << "00042";
        // The width is exact, not a minimum: of 12345 the last three characters stay.
        QTest::newRow("fill cuts on the left") << "zrSTRLEFTFILL(3, '0', 12345)"
                                               << "345";
        QTest::newRow("fill width 0") << "zrSTRLEFTFILL(0, '0', 42)"
                                      << "";
        QTest::newRow("fill negative width") << "zrSTRLEFTFILL(-2, '0', 42)"
                                             << "";
        // The width may be given as text. Only '*' of '*#' is used, and 4 - 2 = 2 of them go
        // before 'ab'.
        QTest::newRow("fill takes first character") << "zrSTRLEFTFILL('4', '*#', 'ab')"
                                                    << "**ab";
        // The second argument is a set of single characters, not a piece of text: 'a-b c' does not
        // contain '- ' as a whole, yet both the hyphen and the space go.
        QTest::newRow("remove") << "zrSTRREMOVE('a-b c', '- ')"
                                << "abc";
        QTest::newRow("remove is case-sensitive") << "zrSTRREMOVE('aAbA', 'A')"
                                                  << "ab";
        // The search goes on behind a match: the first two letters become 'b', and the one 'a'
        // left over is too short to match again.
        QTest::newRow("replace without overlap") << "zrSTRREPLACE('aaa', 'aa', 'b')"
                                                 << "ba";
        QTest::newRow("replace is case-sensitive") << "zrSTRREPLACE('Aa', 'a', 'x')"
                                                   << "Ax";
        // An empty search text matches nowhere, so the text comes back unchanged.
        QTest::newRow("replace empty search") << "zrSTRREPLACE('abc', '', 'x')"
                                              << "abc";
        // 2024 is a leap year, but its February ends at 29. A date that does not exist gives 0 and
        // no message, unlike the bad input of zrDATE2YMD in messages_data().
        QTest::newRow("no such date") << "zrYMD2DATE('20240230')"
                                      << "0";
        QTest::newRow("short date text") << "zrYMD2DATE('2024')"
                                         << "0";
        QTest::newRow("year 0") << "zrYMD2DATE('00000101')"
                                << "0";
        QTest::newRow("date part no number") << "zrYMD2DATE('2024ab05')"
                                             << "0";
        QTest::newRow("no report") << "zrREPORTFILENAME()"
                                   << "";
        QTest::newRow("lower case") << "zrstrreplace('abc', 'b', 'x')"
                                    << "axc";
        QTest::newRow("upper case") << "ZRSTRREMOVE('abc', 'b')"
                                    << "ac";
        QTest::newRow("mixed case") << "ZrStrLeftFill(4, '0', 7)"
                                    << "0007";
        // Arguments left out at the end count as empty text, so a replacement that is missing
        // deletes the matches.
        QTest::newRow("missing replacement") << "zrSTRREPLACE('abc', 'b')"
                                             << "ac";
        QTest::newRow("missing value") << "zrSTRLEFTFILL(3, '-')"
                                       << "---";
        QTest::newRow("missing everything") << "zrINSERTSPACES()"
                                            << "";
        // The arguments are evaluated first, to 'abc', 'B' and 2. As the search is case-sensitive,
        // 'B' is not found and the 2 does not show up.
        QTest::newRow("arguments are expressions") << "zrSTRREPLACE('a' + 'bc', UPPERCASE('b'), 1 + 1)"
                                                   << "abc";
        QTest::newRow("result in an expression") << "zrSTRLEFTFILL(2, '0', 5) + '!'"
                                                 << "05!";
    }

    void texts() {
        QFETCH(QString, expression);
        QFETCH(QString, result);
        QCOMPARE(zr.text(expression), result);
        QCOMPARE(zr.takeMessages(), QStringList());
        QVERIFY(!errorFlag());
    }

    // The message column holds only the part behind the fixed prefix, which messages() puts in
    // front.
    void messages_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("message");
        QTest::newRow("no date") << "zrDATE2YMD('morgen')"
                                 << "'morgen' is not a valid date";
        QTest::newRow("width no integer") << "zrSTRLEFTFILL('x', '0', 1)"
                                          << "'x' is not a valid integer value";
        QTest::newRow("empty fill") << "zrSTRLEFTFILL(3, '', 1)"
                                    << "the fill character is empty";
        QTest::newRow("huge width") << "zrSTRLEFTFILL(2000000000, '0', 1)"
                                    << "width 2000000000 is too large";
        // A short source can still give a huge result: four matches times 5,000,000 characters
        // make 20,000,000, above the limit of 16,777,216.
        QTest::newRow("huge replacement") << "zrSTRREPLACE('xxxx', 'x', '" + QString(5'000'000, 'y') + "')"
                                          << "the result would be longer than 16777216 characters";
        QTest::newRow("argument fails") << "zrABS(1 div 0)"
                                        << "Expression \"1 div 0\": division by zero";
        // Arguments beyond those the function uses are evaluated too, so a mistake in the third
        // one is reported although 'a' alone would do.
        QTest::newRow("unused argument fails") << "zrINSERTSPACES('a', 'b', Nothing)"
                                               << "Expression \"Nothing\": unknown variable \"Nothing\"";
        QTest::newRow("save without report") << "zrSAVEREPORT()"
                                             << "the report has no file name";
    }

    // A failing call does not throw out of the evaluation: it gives 0 and exactly one message. The
    // flag stays down, as it is not raised by errors that are shown.
    void messages() {
        QFETCH(QString, expression);
        QFETCH(QString, message);
        QCOMPARE(zr.value(expression), QVariant(qint64(0)));
        QCOMPARE(zr.takeMessages(), QStringList{"Error in zrFRFunction : " + message});
        QVERIFY(!errorFlag());
    }

    // The accumulator keeps its value between evaluations, although value() makes a new context
    // each time. It starts at the largest signed 64-bit integer; adding 1 wraps to the smallest,
    // and adding -1 wraps back, neither counting as an error.
    void accumulatorWrapsAround() {
        QCOMPARE(zr.value("zrINT64ACC('9223372036854775807')"), QVariant(qint64(0)));
        QCOMPARE(zr.text("zrINT64ADD(1)"), "-9223372036854775808");
        QCOMPARE(zr.text("zrINT64ADD('-1')"), "9223372036854775807");
        QVERIFY(!errorFlag());
    }

    void accumulatorRejectsNonIntegers_data() {
        QTest::addColumn<QString>("expression");
        QTest::newRow("add digits and letter") << "zrINT64ADD('12a')";
        QTest::newRow("add fraction") << "zrINT64ADD('1.5')";
        QTest::newRow("add empty") << "zrINT64ADD('')";
        // This is one more than the largest signed 64-bit integer. Only the sum may wrap; the
        // argument itself has to fit.
        QTest::newRow("add too large") << "zrINT64ADD('9223372036854775808')";
        QTest::newRow("set letter") << "zrINT64ACC('x')";
    }

    // Rejected input must leave the accumulator as it was: it is set to 40, the bad call returns 0
    // and raises the flag, and adding ' 2 ' then gives 42. That last step also shows that spaces
    // around an integer are accepted.
    void accumulatorRejectsNonIntegers() {
        QFETCH(QString, expression);
        zr.value("zrINT64ACC(40)");
        QCOMPARE(zr.value(expression), QVariant(qint64(0)));
        QCOMPARE(zr.text("zrINT64ERROR()"), "True");
        QCOMPARE(zr.text("zrINT64ERROR()"), "False");
        QCOMPARE(zr.text("zrINT64ADD(' 2 ')"), "42");
        QCOMPARE(zr.takeMessages(), QStringList());
    }

    void numberChecks_data() {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("flag");
        // Empty text is not a number, but it does not raise the flag either; only text with
        // something unreadable in it does, as the row with 'a' shows.
        QTest::newRow("isnumber empty") << "zrISNUMBER('')" << QVariant(false) << false;
        QTest::newRow("isnumber missing") << "zrISNUMBER()" << QVariant(false) << false;
        QTest::newRow("isnumber letter") << "zrISNUMBER('a')" << QVariant(false) << true;
        QTest::newRow("isnumber number") << "zrISNUMBER(' -1.5E3 ')" << QVariant(true) << false;
        QTest::newRow("isnumber other separator") << "zrISNUMBER('1,5')" << QVariant(true) << false;
        QTest::newRow("number") << "zrNUMBER('12.5')" << QVariant(12.5) << false;
        QTest::newRow("number empty") << "zrNUMBER('')" << QVariant(qint64(0)) << false;
        QTest::newRow("number letter") << "zrNUMBER('x')" << QVariant(qint64(0)) << true;
        // zrNUMBER('x') returns the same 0 but raises the flag; zrABS does not.
        QTest::newRow("abs letter leaves the flag") << "zrABS('x')" << QVariant(qint64(0)) << false;
    }

    void numberChecks() {
        QFETCH(QString, expression);
        QFETCH(QVariant, result);
        QFETCH(bool, flag);
        QCOMPARE(zr.value(expression), result);
        // Must come after the value is computed, because errorFlag() runs an expression of its own
        // and would otherwise report the state before the call.
        QCOMPARE(errorFlag(), flag);
        QCOMPARE(zr.takeMessages(), QStringList());
    }

    void numberUnderCommaSeparator_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        // With a comma as the current separator, point and comma both read as 12.5. Text with two
        // separators is no number and gives 0.
        QTest::newRow("point") << "12.5" << 12.5;
        QTest::newRow("comma") << "12,5" << 12.5;
        QTest::newRow("two points") << "1.2.3" << 0.0;
        QTest::newRow("two commas") << "1,2,3" << 0.0;
    }

    void numberUnderCommaSeparator() {
        QFETCH(QString, text);
        QFETCH(double, value);
        DecimalSeparatorScope comma(u',');
        QCOMPARE(zr.value("zrNUMBER('" + text + "')").toDouble(), value);
        // Neither function may leave the global separator changed behind it, so it is checked
        // after each call.
        QCOMPARE(formatSettings().decimalSeparator, QChar(u','));
        // The minus sign in front makes zrABS read a negative number and drop its sign, so the
        // same expected value serves both functions.
        QCOMPARE(zr.value("zrABS('-" + text + "')").toDouble(), value);
        QCOMPARE(formatSettings().decimalSeparator, QChar(u','));
    }

    void dates_data() {
        QTest::addColumn<QString>("shortDateFormat");
        QTest::addColumn<QString>("dateText");
        QTest::newRow("C") << "d MMM yyyy"
                           << "5 Mar 2024";
        QTest::newRow("Dutch") << "dd-MM-yyyy"
                               << "05-03-2024";
        // With a two-digit year the text holds only 24, which dates() expects to be read back as
        // 2024.
        QTest::newRow("American") << "M/d/yy"
                                  << "3/5/24";
        QTest::newRow("German") << "dd.MM.yy"
                                << "05.03.24";
    }

    void dates() {
        QFETCH(QString, shortDateFormat);
        QFETCH(QString, dateText);
        // The format is a global setting: the row's format goes in, and the old one is kept to be
        // put back below.
        const QString previous = std::exchange(formatSettings().shortDateFormat, shortDateFormat);
        QCOMPARE(zr.text("zrYMD2DATE('20240305')"), dateText);
        QCOMPARE(zr.text("zrDATE2YMD('" + dateText + "')"), "20240305");
        // Nested, the result of the first function is the input of the second. A year before 2000
        // has to survive this too, also under the two-digit formats.
        QCOMPARE(zr.text("zrDATE2YMD(zrYMD2DATE('19991231'))"), "19991231");
        formatSettings().shortDateFormat = previous;
        QCOMPARE(zr.takeMessages(), QStringList());
    }

    void helpTexts() {
        using ordexa::engine::FunctionLibrary;
        const design::Tzr_FrFunctions library;
        QCOMPARE(library.names().size(), 19);
        QCOMPARE(library.names().first(), "zrABS");
        QCOMPARE(library.names().at(13), "zrREPORTFILENAME");
        QCOMPARE(library.names().last(), "zrYMD2DATE");
        const QList<FunctionLibrary::Info> infos = library.functions();
        QCOMPARE(infos.size(), 19);
        QStringList names;
        // The two lists differ in order: names() is sorted, functions() is not, as zrYMD2DATE is
        // last in one and third in the other. Sorting the collected names and comparing them
        // proves that both hold the same functions.
        for (const FunctionLibrary::Info& info : infos) {
            QCOMPARE(info.category, "Korvane");
            QVERIFY2(info.help.startsWith(info.name + "("), qPrintable(info.help));
            names << info.name;
        }
        names.sort();
        QCOMPARE(names, library.names());
        QCOMPARE(infos.at(2).name, "zrYMD2DATE");
        QCOMPARE(infos.at(4).help, "zrSAVEREPORT()     / Save complete report (with modified variables)");
        QCOMPARE(infos.at(12).help, "zrINT64ADD(<string1> ) / INT64 numeric add string1 to internal "
                                    "Accumulator and return result as string ");
        QCOMPARE(infos.last().help, "zrINIWRITESTRING(<Section>,<ParamName>,<Value>) // Write to inifile");
    }

    // The fixture has registered the functions already, so this is at least the second call. If it
    // added them again, the count would be 38 or more instead of 19.
    void registeredOnce() {
        design::registerReportFunctions();
        int count = 0;
        for (const auto& info : engine::registeredFunctions())
            count += info.category == "Korvane";
        QCOMPARE(count, 19);
    }
};

QTEST_GUILESS_MAIN(TestZrFunctions)
#include "test_zrfunctions.moc"
