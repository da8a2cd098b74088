/*
 * Checks conversion between text and numbers or dates under chosen format settings. The converters
 * take no separator or format argument but follow the global formatSettings(), so a test sets
 * these before it calls one. For the separator DecimalSeparatorScope does this; it puts the old
 * one back when it goes out of scope, also when a failed check leaves the function early.
 */
#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <QTest>

using namespace ordexa;

class TestFormatSettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void floatToStr_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 11.0 << "."
                                 << "11";
        QTest::newRow("fraction comma") << 12.5 << ","
                                        << "12,5";
        QTest::newRow("fraction point") << -0.25 << "."
                                        << "-0.25";
        // As a double the sum is 0.30000000000000004; rounding to fifteen significant digits
        // leaves 0.3.
        QTest::newRow("fifteen digits") << 0.1 + 0.2 << "."
                                        << "0.3";
        // Fixed notation still holds at 1E-5 and at fifteen whole digits; 1.5E-6 and 1E20 switch
        // to an exponent, written without plus sign or leading zeros.
        QTest::newRow("smallest fixed") << 0.00001 << "."
                                        << "0.00001";
        QTest::newRow("small exponent") << 0.0000015 << ","
                                        << "1,5E-6";
        QTest::newRow("large fixed") << 123456789012345.0 << "."
                                     << "123456789012345";
        QTest::newRow("large exponent") << 1e20 << "."
                                        << "1E20";
        QTest::newRow("zero") << 0.0 << ","
                              << "0";
    }

    void floatToStr() {
        QFETCH(double, value);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        DecimalSeparatorScope scope(separator.at(0));
        // The ordexa:: prefix is needed: inside this slot the plain name finds the slot itself,
        // which hides the function in the namespace.
        QCOMPARE(ordexa::floatToStr(value), text);
    }

    void strToFloat_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("value");
        QTest::newRow("point") << " 12.5 "
                               << "." << true << 12.5;
        QTest::newRow("comma") << "12,5"
                               << "," << true << 12.5;
        // The other separator is refused, not skipped as a thousands mark, so 12,5 does not turn
        // into 125.
        QTest::newRow("comma under point") << "12,5"
                                           << "." << false << 0.0;
        QTest::newRow("point under comma") << "12.5"
                                           << "," << false << 0.0;
        QTest::newRow("exponent") << "-1,5E-6"
                                  << "," << true << -1.5e-6;
        QTest::newRow("leading separator") << ".5"
                                           << "." << true << 0.5;
        QTest::newRow("empty") << ""
                               << "." << false << 0.0;
        QTest::newRow("letters") << "1a"
                                 << "." << false << 0.0;
        QTest::newRow("bare exponent") << "1E"
                                       << "." << false << 0.0;
    }

    void strToFloat() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(bool, valid);
        QFETCH(double, value);
        DecimalSeparatorScope scope(separator.at(0));
        const auto parsed = tryStrToFloat(text);
        QCOMPARE(parsed.has_value(), valid);
        // The two functions must agree: where the optional is empty, the other one throws
        // EConvertError. The value column is not looked at for such rows.
        if (valid)
            QCOMPARE(*parsed, value);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, ordexa::strToFloat(text));
    }

    void eitherSeparatorRestoresTheSeparator_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("own separator") << "12,5" << true;
        QTest::newRow("other separator") << "12.5" << true;
        // Two points fit no number: with a point as separator one is too many, and with a comma
        // neither is allowed.
        QTest::newRow("neither") << "1.2.3" << false;
    }

    void eitherSeparatorRestoresTheSeparator() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        DecimalSeparatorScope comma(u',');
        const auto parsed = tryStrToFloatEitherSeparator(text);
        QCOMPARE(parsed.has_value(), valid);
        if (valid)
            QCOMPARE(*parsed, 12.5);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, strToFloatEitherSeparator(text));
        // The comma set above must still be in force after a success as well as after an empty
        // result followed by an exception.
        QCOMPARE(formatSettings().decimalSeparator, QChar(u','));
    }

    void parseShortDate_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        const QDate march5(2024, 3, 5);
        QTest::newRow("as written") << "dd-MM-yyyy"
                                    << "05-03-2024" << march5;
        QTest::newRow("one-digit day and month") << "dd-MM-yyyy"
                                                 << " 5-3-2024 " << march5;
        QTest::newRow("month name") << "d MMM yyyy"
                                    << "5 Mar 2024" << march5;
        QTest::newRow("two-digit year") << "M/d/yy"
                                        << "3/5/24" << march5;
        QTest::newRow("four-digit year for two") << "M/d/yy"
                                                 << "3/5/2024" << march5;
        // Two-digit years fall in a window of 100 years that starts 50 years before the current
        // one. In 2024 farBack is 1974: 74 gives 1974, while 73 gives 2073, the last year of the
        // window. The expected dates are computed because the window moves with the calendar.
        const int farBack = QDate::currentDate().year() - 50;
        QTest::newRow("window start")
            << "dd.MM.yy" << QString("01.01.%1").arg(farBack % 100, 2, 10, QChar('0'))
            << QDate(farBack, 1, 1);
        QTest::newRow("window end") << "dd.MM.yy"
                                    << QString("01.01.%1").arg((farBack - 1) % 100, 2, 10, QChar('0'))
                                    << QDate(farBack + 99, 1, 1);
        QTest::newRow("no such day") << "dd-MM-yyyy"
                                     << "30-02-2024" << QDate();
        QTest::newRow("other order") << "dd-MM-yyyy"
                                     << "2024-03-05" << QDate();
        QTest::newRow("empty") << "dd-MM-yyyy"
                               << "" << QDate();
    }

    void parseShortDate() {
        QFETCH(QString, format);
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const QString previous = std::exchange(formatSettings().shortDateFormat, format);
        // An empty optional becomes an invalid QDate, which equals the one in the rows that must
        // be refused, so one comparison serves both outcomes.
        QCOMPARE(tryParseShortDate(text).value_or(QDate()), date);
        formatSettings().shortDateFormat = previous;
    }

    void separatorScopeRestores() {
        const QChar before = formatSettings().decimalSeparator;
        {
            // Takes a separator that is not in use, so that the change can be seen whatever the
            // setting was.
            DecimalSeparatorScope scope(before == u',' ? u'.' : u',');
            QVERIFY(formatSettings().decimalSeparator != before);
        }
        QCOMPARE(formatSettings().decimalSeparator, before);
    }
};

QTEST_GUILESS_MAIN(TestFormatSettings)
#include "test_formatsettings.moc"
