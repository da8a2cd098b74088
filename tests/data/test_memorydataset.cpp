#include "data/dataset.h"
#include "data/recordsetreader.h"
#include "recordsetfixture.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

using namespace ordexa::data;

namespace {

// QVariant's own comparison lets a null text pass for an empty one, a local time for the same
// instant in UTC and 0.0 for -0.0; the packed form must keep even those apart.
bool sameExactly(const QVariant& a, const QVariant& b) {
    if (a.isValid() != b.isValid() || a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QString:
        return a.toString().isNull() == b.toString().isNull() && a.toString() == b.toString();
    case QMetaType::QByteArray:
        return a.toByteArray().isNull() == b.toByteArray().isNull() && a.toByteArray() == b.toByteArray();
    case QMetaType::Double: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case QMetaType::QDateTime:
        return a.toDateTime().timeSpec() == b.toDateTime().timeSpec() && a == b;
    default:
        return a == b;
    }
}

QString describe(const QVariant& value) {
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(value.typeName()), value.toString().left(40));
}

} // namespace

// The values a data set holds in memory come back exactly as they went in: every type, null or
// empty, texts of any length and any characters, repeated or not.
class TestMemoryDataset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsEveryValueExactly_data() {
        QTest::addColumn<QVariant>("value");
        const auto row = [](const char* name, const QVariant& value) { QTest::newRow(name) << value; };
        row("empty text", QString(""));
        row("null text", QString());
        row("ascii", QString("ART-0000001"));
        row("latin-1", QString("Café crème, 5 × 2 ½"));
        row("beyond latin-1", QString("€ 12,50 – „korting”"));
        row("surrogate pair", QString::fromUtf8("Smile \xF0\x9F\x98\x80 ok"));
        row("lone surrogate", QString(QChar(0xD800)) + "x");
        row("nul character", QString("a") + QChar(0) + "b");
        row("long text", QString("Omschrijving met € ").repeated(20000));
        row("long latin-1 text", QString("lange tekst é ").repeated(30000));
        row("int", 0);
        row("int min", std::numeric_limits<int>::min());
        row("int max", std::numeric_limits<int>::max());
        row("large int min", std::numeric_limits<qlonglong>::min());
        row("large int max", std::numeric_limits<qlonglong>::max());
        row("double", 19.99);
        row("negative zero", -0.0);
        row("infinity", std::numeric_limits<double>::infinity());
        row("not a number", std::numeric_limits<double>::quiet_NaN());
        row("smallest double", std::numeric_limits<double>::denorm_min());
        row("true", true);
        row("false", false);
        row("date-time in UTC", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10, 123), Qt::UTC));
        row("date-time before 1970", QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC));
        row("local date-time", QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::LocalTime));
        row("date-time with offset", QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::OffsetFromUTC, 3600));
        row("invalid date-time", QDateTime());
        row("date", QDate(1999, 12, 31));
        row("ancient date", QDate(-4000, 1, 1));
        row("invalid date", QDate());
        row("time", QTime(23, 59, 59, 999));
        row("midnight", QTime(0, 0));
        row("invalid time", QTime());
        row("bytes", QByteArray("\x00\x01\xff", 3));
        row("empty bytes", QByteArray(""));
        row("null bytes", QByteArray());
        row("unsigned", 7u);
        row("float", 2.5f);
        row("list", QStringList{"a", "b"});
    }
    void keepsEveryValueExactly() {
        QFETCH(QVariant, value);
        MemoryDataset dataset({{"Waarde", FieldType::String}, {"Volgnummer", FieldType::Integer}});
        // Nulls before, between and after; the value twice, so that a repeat is stored once.
        const std::vector<QVariant> column{QVariant(), value, value, QVariant(), value, QVariant()};
        for (size_t i = 0; i < column.size(); ++i)
            dataset.appendRecord({column[i], int(i)});
        dataset.squeeze();
        // Often enough for the reads to be served from the column's cache too.
        for (int round = 0; round < 60; ++round) {
            for (int record = 0; record < dataset.recordCount(); ++record) {
                const QVariant read = dataset.valueAt(record, 0);
                QVERIFY2(sameExactly(read, column[size_t(record)]),
                         qPrintable(QStringLiteral("record %1: %2").arg(record).arg(describe(read))));
                QCOMPARE(dataset.valueAt(record, 1), QVariant(record));
            }
        }
    }

    // A column whose values change type keeps every one as it came, before the change and after.
    void columnOfMixedTypes() {
        const std::vector<QVariant> values{QString("tekst"), QVariant(), 12,
                                           QString("tekst"), 1.5,        QDate(2024, 1, 2),
                                           QByteArray("b"),  QString()};
        MemoryDataset dataset;
        dataset.addField({"Gemengd", FieldType::String});
        for (const QVariant& value : values)
            dataset.appendRecord({value});
        for (size_t i = 0; i < values.size(); ++i)
            QVERIFY2(sameExactly(dataset.valueAt(int(i), 0), values[i]), qPrintable(QString::number(i)));
    }

    // Numbers set without a QVariant are the values a QVariant of them sets: in a column of their
    // own kind, and in one whose values change type.
    void keepsNumbersSetWithoutAVariant() {
        MemoryDataset dataset({{"Aantal", FieldType::Integer}, {"Gemengd", FieldType::Float}});
        std::vector<QVariant> mixed;
        for (int i = 0; i < 200; ++i) {
            dataset.appendNullRecord();
            dataset.setLastNumber(0, qint32(i - 100));
            switch (i % 5) {
            case 0:
                dataset.setLastNumber(1, 0.5 * i);
                mixed.push_back(0.5 * i);
                break;
            case 1:
                dataset.setLastNumber(1, qint32(-i));
                mixed.push_back(-i);
                break;
            case 2:
                dataset.setLastNumber(1, qint64(1) << 40);
                mixed.push_back(qlonglong(1) << 40);
                break;
            case 3:
                dataset.setLastText(1, QStringView(u"x"));
                mixed.push_back(QString("x"));
                break;
            default:
                mixed.emplace_back(); // null
            }
        }
        for (int i = 0; i < 200; ++i) {
            QVERIFY(sameExactly(dataset.valueAt(i, 0), QVariant(i - 100)));
            QVERIFY2(sameExactly(dataset.valueAt(i, 1), mixed[size_t(i)]), qPrintable(QString::number(i)));
        }
    }

    // Texts that look alike to the search for repeats (same length, same beginning, middle and
    // end) and more different texts than it remembers, in many rows.
    void repeatsNeverConfuseTexts() {
        MemoryDataset dataset({{"Tekst", FieldType::String}});
        QStringList expected;
        for (int i = 0; i < 20000; ++i) {
            const QString text = i % 3 == 0 ? QStringLiteral("ABCD-%1-MIDD-%2-WXYZ").arg(i % 7).arg(i % 11)
                                            : QStringLiteral("groep %1").arg(i % 5000);
            expected << text;
            dataset.appendNullRecord();
            dataset.setLastText(0, text);
        }
        for (int i = 0; i < expected.size(); ++i)
            QCOMPARE(dataset.valueAt(i, 0).toString(), expected[i]);
    }

    // Texts given as Latin-1 bytes and as UTF-16 make the same values, and share their repeats; a
    // column that went long without a repeat still keeps every text it finds repeated later.
    void keepsTextsGivenEitherWay() {
        MemoryDataset dataset({{"Tekst", FieldType::String}});
        std::vector<QVariant> expected;
        for (int i = 0; i < 3000; ++i) {
            const QByteArray latin1 = i < 1000
                                          ? "uniek " + QByteArray::number(i)
                                          : (i % 4 == 0 ? QByteArray("\xE9\xFF") : QByteArray::number(i % 3));
            const QString text = i % 7 == 3   ? QString()
                                 : i % 7 == 5 ? QString("")
                                              : QString::fromLatin1(latin1);
            expected.push_back(QVariant(text));
            dataset.appendNullRecord();
            if (i % 2 == 0 && text.isNull())
                dataset.setLastText(0, QLatin1StringView());
            else if (i % 2 == 0)
                dataset.setLastText(0, QLatin1StringView(text.isEmpty() ? QByteArray("") : latin1));
            else
                dataset.setLastText(0, QStringView(text));
        }
        for (size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(sameExactly(dataset.valueAt(int(i), 0), expected[i]), qPrintable(QString::number(i)));
    }

    // A field added once records exist is null in them; records appended after squeeze() are kept.
    void growsAfterItWasFilled() {
        MemoryDataset dataset({{"Eerste", FieldType::Integer}});
        dataset.appendRecord({1});
        dataset.squeeze();
        dataset.addField({"Tweede", FieldType::String});
        dataset.appendRecord({2, QString("twee")});
        QCOMPARE(dataset.recordCount(), 2);
        QVERIFY(!dataset.valueAt(0, 1).isValid());
        QCOMPARE(dataset.valueAt(1, 0), QVariant(2));
        QCOMPARE(dataset.valueAt(1, 1), QVariant(QString("twee")));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, dataset.valueAt(2, 0));
    }

    // From a job file: a value left out is null, an empty attribute an empty text, for every type
    // that has one; characters written as references come back as they were meant.
    void readsNullsAndTextsFromTheFile() {
        const QString longText = QString("Regel met tekst & meer é € ").repeated(4000);
        QString escaped = longText;
        escaped.replace("&", "&amp;");
        const MemoryDataset dataset = readRecordset(
            recordsetXml(attributeType("Tekst", "string") + attributeType("Getal", "int") +
                             attributeType("Datum", "dateTime") + attributeType("Bytes", "bin.hex"),
                         QStringLiteral("<z:row Tekst='' Getal='1'/>\n<z:row Bytes=''/>\n"
                                        "<z:row Tekst='&#x20AC; &#x1F600; &#233;'/>\n<z:row Tekst='%1'/>")
                             .arg(escaped)));
        QCOMPARE(dataset.recordCount(), 4);
        QVERIFY(sameExactly(dataset.valueAt(0, 0), QString("")));
        QVERIFY(sameExactly(dataset.valueAt(0, 1), 1));
        for (const int field : {2, 3})
            QVERIFY(!dataset.valueAt(0, field).isValid());
        QVERIFY(!dataset.valueAt(1, 0).isValid());
        QVERIFY(sameExactly(dataset.valueAt(1, 3), QByteArray("")));
        QCOMPARE(dataset.valueAt(2, 0).toString(),
                 QString::fromUtf8("\xE2\x82\xAC \xF0\x9F\x98\x80 \xC3\xA9"));
        QCOMPARE(dataset.valueAt(3, 0).toString(), longText);
    }
};

QTEST_GUILESS_MAIN(TestMemoryDataset)
#include "test_memorydataset.moc"
