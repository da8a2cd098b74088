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
        QTest::newRow("fifteen digits") << 0.1 + 0.2 << "."
                                        << "0.3";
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
        if (valid)
            QCOMPARE(*parsed, value);
        else
            QVERIFY_THROWS_EXCEPTION(EConvertError, ordexa::strToFloat(text));
    }

    void separatorScopeRestores() {
        const QChar before = formatSettings().decimalSeparator;
        {
            DecimalSeparatorScope scope(before == u',' ? u'.' : u',');
            QVERIFY(formatSettings().decimalSeparator != before);
        }
        QCOMPARE(formatSettings().decimalSeparator, before);
    }
};

QTEST_GUILESS_MAIN(TestFormatSettings)
#include "test_formatsettings.moc"
