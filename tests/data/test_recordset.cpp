/*
 * Checks that recordset XML becomes the right fields and values in a MemoryDataset, that wrong
 * contents are refused with a telling error, and that a written data set reads back the same. The
 * tests build a document around a few attribute declarations and rows, pass its bytes to
 * readRecordset() or readRecordsetFile(), and look at the resulting data set or the
 * EDatabaseError. Where a test has a table of cases, Qt Test fills it first and then runs the test
 * once for each case. The time zone and the date formats set before the first test are shared by
 * the whole process, and the date-time checks depend on them.
 */
#include "data/recordsetreader.h"
#include "data/recordsettypes.h"
#include "data/recordsetwriter.h"
#include "data/xmltext.h"
#include "recordsetfixture.h"
#include "support/exceptions.h"
#include "support/formatsettings.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <charconv>
#include <cstring>
#include <limits>

using namespace ordexa;
using namespace ordexa::data;

// The slot names matter: Qt Test looks for the cases of a test in the slot of the same name with
// _data added, so the two have to be renamed together. QFETCH finds a column by the name and type
// of the variable, which must match what addColumn was given.
class TestRecordset : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test. What it sets is not put back, so later tests
    // run under it too.
    void initTestCase() {
        // A zone with summer time, so a date-time that went through the local zone would show.
        qputenv("TZ", "Europe/Amsterdam");
        // Short date and long time, joined by a blank, give the "yyyy-MM-dd HH:mm:ss.zzz" text
        // that keepsDateTimesAsWallClockTimes() expects of asString(). Changing either format here
        // breaks that comparison.
        formatSettings().shortDateFormat = "yyyy-MM-dd";
        formatSettings().longTimeFormat = "HH:mm:ss.zzz";
    }

    // Pairs a declared type and a text with the field type and the value they must give. The texts
    // are pasted into the XML as they stand, inside single quotes, so a case has to bring its own
    // escapes, as "&amp;" does, and cannot hold a bare single quote.
    void readsEveryType_data() {
        QTest::addColumn<QString>("dtType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("fieldType");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char* dtType, const char* text, FieldType type, const QVariant& expected) {
            QTest::addRow("%s %s", dtType, text) << QString(dtType) << QString(text) << int(type) << expected;
        };
        row("string", "a &amp; b", FieldType::String, QString("a & b"));
        row("int", "-42", FieldType::Integer, -42);
        row("int", "+7", FieldType::Integer, 7);
        // Blanks around a number are dropped and leading zeros do not make it octal: " 007 " is 7.
        row("int", " 007 ", FieldType::Integer, 7);
        row("int", "-0", FieldType::Integer, 0);
        // The following cases sit on the edges of their types; refusesValuesOutsideTheirType()
        // holds the neighbours just outside, such as 128 for i1.
        row("i1", "-128", FieldType::Integer, -128);
        row("i2", "32767", FieldType::Integer, 32767);
        row("i4", "2147483647", FieldType::Integer, 2147483647);
        row("ui1", "255", FieldType::Integer, 255);
        row("ui2", "65535", FieldType::Integer, 65535);
        // 4294967295 is 2^32 - 1, more than a signed 32-bit integer holds, so ui4 needs the wider
        // field, whereas ui1 and ui2 fit in an Integer.
        row("ui4", "4294967295", FieldType::LargeInt, qlonglong(4294967295));
        row("i8", "-9000000000", FieldType::LargeInt, qlonglong(-9000000000));
        // The lowest 64-bit value has no positive counterpart: reading the digits as a signed
        // number first and negating afterwards would overflow on 9223372036854775808.
        row("i8", "-9223372036854775808", FieldType::LargeInt, std::numeric_limits<qlonglong>::min());
        row("ui8", "9000000000", FieldType::LargeInt, qlonglong(9000000000));
        row("number", "12.5", FieldType::Float, 12.5);
        row("float", "1.5E+2", FieldType::Float, 150.0);
        row("r4", "0.25", FieldType::Float, 0.25);
        row("r8", "-3", FieldType::Float, -3.0);
        row("r8", "+2.5", FieldType::Float, 2.5);
        row("fixed.14.4", "19.9900", FieldType::Currency, 19.99);
        row("boolean", "True", FieldType::Boolean, true);
        row("boolean", "0", FieldType::Boolean, false);
        // The expected time is 13:45:10 in UTC. Had the text been taken as Amsterdam time, one
        // hour ahead in February, the instant would be 12:45:10 UTC and the comparison would fail.
        row("dateTime", "2024-02-29T13:45:10", FieldType::DateTime,
            QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10), Qt::UTC));
        row("dateTime", "2024-02-29", FieldType::DateTime,
            QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::UTC));
        row("date", "2024-02-29", FieldType::Date, QDate(2024, 2, 29));
        row("time", "07:08:09", FieldType::Time, QTime(7, 8, 9));
        // The length is given because the bytes start with a zero; without it the QByteArray would
        // end there and be empty.
        row("bin.hex", "00ff10", FieldType::Binary, QByteArray("\x00\xff\x10", 3));
        // The text does not have the form of a UUID, yet it comes back unchanged as a String: its
        // contents are not checked against the declared type.
        row("uuid", "{not known}", FieldType::String, QString("{not known}"));
    }
    // Reading leaves the data set on its first record, so value(0) is the first field of the
    // single row without a call to first().
    void readsEveryType() {
        QFETCH(QString, dtType);
        QFETCH(QString, text);
        QFETCH(int, fieldType);
        QFETCH(QVariant, expected);
        MemoryDataset dataset = readRecordset(
            recordsetXml(attributeType("v", dtType), QStringLiteral("<z:row v='%1'/>").arg(text)));
        QCOMPARE(int(dataset.fieldDef(0).type), fieldType);
        QCOMPARE(dataset.value(0), expected);
    }

    // Short decimals are read by a faster way than std::from_chars: the very same double.
    void readsDecimalsAsFromCharsDoes_data() {
        // The list has whole numbers on both sides of 2^53 (9007199254740992), up to which a
        // double holds each of them exactly: 999999999999999 is below, 9999999999999999 above and
        // has to be rounded. Other cases have 17 digits, a bare leading or trailing point, an
        // exponent, or a negative zero. None starts with a plus, because std::from_chars does not
        // accept one; readsEveryType() covers that sign.
        QTest::addColumn<QString>("text");
        for (const char* text : {"0.1", "79.6900", "-0.0000", "-0", "0.000000000000001", "999999999999999",
                                 "9999999999999999", "123456.789012345", "1234567.8901234567", "5.", ".5",
                                 "-.5", "1.5E+2", "4503599627370497", "0.30000000000000004"})
            QTest::newRow(text) << QString(text);
    }
    void readsDecimalsAsFromCharsDoes() {
        QFETCH(QString, text);
        const QByteArray ascii = text.toLatin1();
        double expected = 0;
        // from_chars stops without an error at the first character it cannot use. Ending at the
        // end of the text proves that the expected number stands for the whole text and not for a
        // beginning of it.
        QCOMPARE(std::from_chars(ascii.begin(), ascii.end(), expected).ptr, ascii.end());
        // Calls the value parser directly, without a document around it, so a failure here is
        // about the number and not about the XML.
        const std::optional<QVariant> read = recordset::parseValue({FieldType::Float}, text);
        QVERIFY(read);
        const double number = read->toDouble();
        // Compares the bits, because QCOMPARE on doubles allows a small difference and takes -0.0
        // for 0.0. That would hide a last digit rounded otherwise, or the lost sign of "-0.0000".
        QVERIFY(std::memcmp(&number, &expected, sizeof number) == 0);
    }

    // Gives the text in the file, the clock time it must be read as, and the text it must be
    // written as. The last two show that a zone is not carried over and that the time is written
    // out even where the file had a date alone.
    void keepsDateTimesAsWallClockTimes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("wallClock");
        QTest::addColumn<QString>("written");
        const QDate leapDay(2024, 2, 29);
        QTest::newRow("plain") << "2024-02-29T13:45:10" << QDateTime(leapDay, QTime(13, 45, 10), Qt::UTC)
                               << "2024-02-29T13:45:10";
        QTest::newRow("milliseconds, blanks")
            << " 2024-02-29T13:45:10.250 " << QDateTime(leapDay, QTime(13, 45, 10, 250), Qt::UTC)
            << "2024-02-29T13:45:10.250";
        QTest::newRow("date alone") << "2024-02-29" << QDateTime(leapDay, QTime(0, 0), Qt::UTC)
                                    << "2024-02-29T00:00:00";
        // The offset is dropped, not applied: the value stays 13:45:10 and does not become
        // 08:45:10 UTC.
        QTest::newRow("zone named") << "2024-02-29T13:45:10+05:00"
                                    << QDateTime(leapDay, QTime(13, 45, 10), Qt::UTC)
                                    << "2024-02-29T13:45:10";
        QTest::newRow("utc named") << "2024-02-29T13:45:10Z" << QDateTime(leapDay, QTime(13, 45, 10), Qt::UTC)
                                   << "2024-02-29T13:45:10";
        // In Amsterdam the clocks went from 02:00 straight to 03:00 that night, so 02:30 does not
        // exist there. A value that passed through local time on its way could not come back as
        // 02:30.
        QTest::newRow("skipped by summer time")
            << "2024-03-31T02:30:00" << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC)
            << "2024-03-31T02:30:00";
    }
    void keepsDateTimesAsWallClockTimes() {
        QFETCH(QString, text);
        QFETCH(QDateTime, wallClock);
        QFETCH(QString, written);
        MemoryDataset dataset = readRecordset(
            recordsetXml(attributeType("v", "dateTime"), QStringLiteral("<z:row v='%1'/>").arg(text)));
        const QDateTime read = dataset.value(0).toDateTime();
        QCOMPARE(read, wallClock);
        // Equality of QDateTime compares instants only: 14:45:10 local time in February would pass
        // the check above for 13:45:10 UTC. The time spec is therefore checked by itself.
        QCOMPARE(read.timeSpec(), Qt::UTC);
        QCOMPARE(dataset.field(0).asString(), wallClock.toString("yyyy-MM-dd HH:mm:ss.zzz"));
        // QDateTime built from a date and a time is in local time. The field thus hands out the
        // same clock reading as a local date-time, while the stored value carries UTC; the two are
        // different instants, 12:45:10 UTC against 13:45:10 UTC for the plain case.
        QCOMPARE(dataset.field(0).asDateTime(), QDateTime(wallClock.date(), wallClock.time()));
        // The closing quote is part of the search, so an extra ".000" or a zone after the seconds
        // makes the test fail.
        QVERIFY(writeRecordset(dataset).contains(QStringLiteral("v=\"%1\"").arg(written).toUtf8()));
    }

    // Holds texts that must be refused rather than cut short, wrapped or rounded into something
    // that fits.
    void refusesValuesOutsideTheirType_data() {
        QTest::addColumn<QString>("dtType");
        QTest::addColumn<QString>("text");
        QTest::newRow("letters as int") << "int"
                                        << "12a";
        QTest::newRow("minus inside an int") << "int"
                                             << "1-2";
        QTest::newRow("two minuses") << "int"
                                     << "--1";
        QTest::newRow("a minus alone") << "int"
                                       << "-";
        // One below the lowest i8 value that readsEveryType() accepts.
        QTest::newRow("i8 beyond 64 bits") << "i8"
                                           << "-9223372036854775809";
        // 128 would fit in the Integer field that i1 is read into. The limit comes from the
        // declared type, not from the field, and the same goes for the negative ui1 below.
        QTest::newRow("i1 too large") << "i1"
                                      << "128";
        QTest::newRow("ui1 negative") << "ui1"
                                      << "-1";
        QTest::newRow("int beyond 32 bits") << "int"
                                            << "2147483648";
        // 2^64 - 1 is a proper ui8, but the LargeInt field is signed and ends at 2^63 - 1. Taking
        // over the bits would turn it into -1.
        QTest::newRow("ui8 beyond signed 64 bits") << "ui8"
                                                   << "18446744073709551615";
        QTest::newRow("word as number") << "number"
                                        << "twelve";
        QTest::newRow("number without exponent digits") << "float"
                                                        << "1.5e";
        // The largest double is about 1.8e308; a number beyond it is an error and does not become
        // infinity.
        QTest::newRow("number beyond a double") << "float"
                                                << "1e999";
        QTest::newRow("word as boolean") << "boolean"
                                         << "ja";
        QTest::newRow("month 13") << "date"
                                  << "2024-13-01";
        // Two hex digits make a byte, so three leave half a byte over.
        QTest::newRow("odd hex") << "bin.hex"
                                 << "abc";
        QTest::newRow("no hex") << "bin.hex"
                                << "zz";
    }
    void refusesValuesOutsideTheirType() {
        QFETCH(QString, dtType);
        QFETCH(QString, text);
        const QByteArray xml =
            recordsetXml(attributeType("v", dtType), QStringLiteral("<z:row v='%1'/>").arg(text));
        try {
            readRecordset(xml);
            QFAIL("read a value its type does not allow");
        } catch (const EDatabaseError& error) {
            // The message has to name both the row and the offending text, so that a user can find
            // the value in the file. Rows in messages count from 1, while recNo() counts from 0.
            QVERIFY2(error.message().contains("row 1") && error.message().contains(text),
                     qPrintable(error.message()));
        }
    }

    void readsTheSchema() {
        // Shows the different ways to describe a field. The order follows rs:number, so "Name"
        // comes before "Order Nr" although it is declared second. rs:name gives the field its
        // name, while the rows keep using the attribute name c1. The data type may be a child
        // element or an attribute of the declaration itself, and rs:dbtype='currency' turns a
        // number into a Currency field. The s:extends element adds no field.
        const QString schema =
            "<s:AttributeType name='c1' rs:name='Order Nr' rs:number='2'><s:datatype "
            "dt:type='int'/></s:AttributeType>"
            "<s:AttributeType name='Name' rs:number='1' rs:writeunknown='true'>"
            "<s:datatype dt:type='string' dt:maxLength='30' rs:maybenull='false'/></s:AttributeType>"
            "<s:AttributeType name='Price' rs:number='3' dt:type='number' rs:dbtype='currency'/>"
            "<s:extends type='rs:rowbase'/>";
        // The second row leaves out Name, which is declared as not nullable, and is still read
        // with a null there. Its Extra attribute has no declaration and is dropped without an
        // error.
        MemoryDataset dataset = readRecordset(
            recordsetXml(schema, "<z:row Name='A' c1='7' Price='1.5'/><z:row c1='8' Extra='x'/>"));
        QCOMPARE(dataset.fieldCount(), 3);
        QCOMPARE(dataset.fieldDef(0).name, QString("Name"));
        QCOMPARE(dataset.fieldDef(0).size, 30);
        QVERIFY(!dataset.fieldDef(0).nullable);
        QCOMPARE(dataset.fieldDef(1).name, QString("Order Nr"));
        QCOMPARE(int(dataset.fieldDef(2).type), int(FieldType::Currency));
        QCOMPARE(dataset.recordCount(), 2);
        QCOMPARE(dataset.recNo(), 0);
        // Fields are found by name whatever the case of the letters, here and in the "NAME" and
        // "price" lookups below.
        QCOMPARE(dataset.fieldByName("order nr").asInteger(), 7);
        dataset.next();
        QVERIFY(dataset.fieldByName("NAME").isNull());
        QVERIFY(dataset.fieldByName("price").isNull());
        QCOMPARE(dataset.fieldByName("Order Nr").asString(), QString("8"));
        QVERIFY(!dataset.findField("Extra"));
    }

    // Rows inside rs:insert become ordinary records, in the same data set as the row outside it.
    void readsRowsAddedSinceTheLastSave() {
        const MemoryDataset dataset = readRecordset(
            recordsetXml(attributeType("v", "int"), "<z:row v='1'/><rs:insert><z:row v='2'/></rs:insert>"));
        QCOMPARE(dataset.recordCount(), 2);
    }

    // Elements nested far deeper than any writer nests them: no stack overflow, whatever the depth.
    void deepNesting_data() {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("close");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("rows"); // -1: refused
        // There is a row at each of the 100 levels, so the count also shows that rows are read
        // from the outermost insert to the innermost.
        QTest::newRow("inserts, 100 deep") << "<rs:insert><z:row v='1'/>"
                                           << "</rs:insert>" << 100 << 100;
        // One level more than the case before: the two together pin the limit at exactly 100.
        QTest::newRow("inserts, 101 deep") << "<rs:insert>"
                                           << "</rs:insert>" << 101 << -1;
        QTest::newRow("inserts, 100000 deep") << "<rs:insert>"
                                              << "</rs:insert>" << 100000 << -1;
        // The limit is for inserts. Unknown elements in the data may go deeper; they are skipped
        // and give no records.
        QTest::newRow("other elements in the data") << "<x>"
                                                    << "</x>" << 100000 << 0;
        // The second and later rows lie inside the content of the first, which is skipped, so
        // 100000 opened rows give one record.
        QTest::newRow("elements in a row") << "<z:row v='1'><x>"
                                           << "</x></z:row>" << 100000 << 1;
    }
    void deepNesting() {
        QFETCH(QString, open);
        QFETCH(QString, close);
        QFETCH(int, depth);
        QFETCH(int, rows);
        // The openings come first and as many closings after them, which nests the elements
        // instead of placing them side by side: depth 2 of <x> gives <x><x></x></x>.
        const QByteArray bytes =
            recordsetXml(attributeType("v", "int"), open.repeated(depth) + close.repeated(depth));
        if (rows < 0) {
            try {
                readRecordset(bytes);
                QFAIL("read inserts nested beyond the limit");
            } catch (const EDatabaseError& error) {
                QVERIFY2(error.message().contains("nested more than 100 deep"), qPrintable(error.message()));
            }
            return;
        }
        QCOMPARE(readRecordset(bytes).recordCount(), rows);
    }

    // The expected text tells which encoding was used, as the same bytes read differently in each:
    // C3 A9 is "é" in UTF-8 and "Ã©" in windows-1252.
    void honoursTheEncoding_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        // The value goes in as raw bytes after the document is built, since passing it through a
        // QString would convert it. replace() changes each "@" it finds, so neither the
        // declaration nor the rest of the document may contain one.
        const auto xml = [](const QByteArray& declaration, const QByteArray& value) {
            QByteArray document = recordsetXml(attributeType("v", "string"), "<z:row v='@'/>", declaration);
            return document.replace("@", value);
        };
        QTest::newRow("declared windows-1252")
            << xml("<?xml version='1.0' encoding='windows-1252'?>", "\xE9\x80") << QString("é€");
        QTest::newRow("declared ibm850")
            << xml("<?xml version=\"1.0\" encoding=\"IBM850\"?>", "\x82") << QString("é");
        // ISO-8859-1 is taken at its word: 0x80 is the control character U+0080 and not the euro
        // sign it is in windows-1252.
        QTest::newRow("declared iso-8859-1")
            << xml("<?xml version='1.0' encoding='ISO-8859-1'?>", "\x80") << QString(QChar(0x80));
        QTest::newRow("undeclared utf-8") << xml({}, "\xC3\xA9") << QString("é");
        // E9 starts a three-byte character in UTF-8, but here a quote follows it. That makes the
        // file no UTF-8, and without a declaration it is read as windows-1252.
        QTest::newRow("undeclared ansi") << xml({}, "\xE9") << QString("é");
        QTest::newRow("declaration without encoding") << xml("<?xml version='1.0'?>", "\xE9") << QString("é");
        QTest::newRow("utf-8 mark") << "\xEF\xBB\xBF" + xml({}, "\xC3\xA9") << QString("é");
        // The document is plain text here, so its UTF-16 form can be made from it with two bytes
        // for each code unit. The mark FF FE announces the low byte first, which is what utf16()
        // gives on a little-endian machine.
        const QString text = QString::fromUtf8(xml({}, "\xC3\xA9"));
        QTest::newRow("utf-16 mark") << "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()),
                                                                text.size() * 2)
                                     << QString("é");
        // A character cut by the end of one of the tokenizer's blocks.
        constexpr qsizetype block = 1 << 20;
        const QByteArray document = xml({}, "@");
        // Puts the four-byte character 3 bytes before the end of the first block: the value starts
        // at indexOf('@'), and adding the padding brings it to block - 3. Three of its bytes then
        // end one block and the fourth starts the next.
        const qsizetype padding = block - 3 - document.indexOf('@');
        QTest::newRow("utf-8 cut by a block's end")
            << QByteArray(document).replace("@", QByteArray(padding, 'x') + "\xF0\x9F\x98\x80")
            << QString(padding, 'x') + QString::fromUtf8("\xF0\x9F\x98\x80");
        // Over a block of valid UTF-8, ending in "é". The E9 added below comes after all of it and
        // still changes how the earlier bytes are read: that "é" becomes "Ã©". The encoding is
        // thus settled for the file as a whole and not block by block.
        const QByteArray longUtf8 = QByteArray(block, 'x') + "\xC3\xA9";
        QTest::newRow("ansi in a later block") << xml({}, longUtf8 + "\xE9") << QString(block, 'x') + "Ã©é";
        // The tokenizer reads a file in one go: what follows the root counts as much as the rest.
        QTest::newRow("ansi after the root") << xml({}, "\xC3\xA9") + "\xE9" << QString("Ã©");
        // The length 2 keeps the NUL and the byte behind it, where a plain string would stop at
        // the NUL. The check must not stop there either, or the E9 would go unseen and the value
        // would be read as UTF-8.
        QTest::newRow("a NUL and ansi after the root")
            << xml({}, "\xC3\xA9") + QByteArray("\0\xE9", 2) << QString("Ã©");
        // Cut off at the very end, the last character is as wrong as any.
        QTest::newRow("utf-8 cut off at the end") << xml({}, "\xC3\xA9") + "\xC3" << QString("Ã©");
        QTest::newRow("utf-8 cut off at the end of a later block")
            << xml({}, longUtf8) + "\xE2\x82" << QString(block, 'x') + "Ã©";
    }
    void honoursTheEncoding() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QCOMPARE(readRecordset(bytes).field(0).asString(), expected);
        // A file is read in blocks where it can be; its encoding counts the same.
        QTemporaryDir folder;
        QFile file(folder.filePath("R0001.kvx"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // QFile buffers what is written; closing it puts the bytes on disk before the file is read
        // by name.
        file.close();
        QCOMPARE(readRecordsetFile(file.fileName()).field(0).asString(), expected);
    }

    // Whether a file may be read as UTF-8 is checked a megabyte at a time, in one buffer.
    void checksUtf8InBlocks_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        constexpr qsizetype block = 1 << 20;
        // The last argument is the number of the character's bytes that still fall in the first
        // block. With 2 for the euro sign, E2 82 end the block and AC starts the next; with 0 the
        // whole character opens the second block.
        const auto cut = [&](const char* name, const QByteArray& character, qsizetype before) {
            QTest::newRow(name) << QByteArray(block - before, 'x') + character + "y" << true;
        };
        cut("2 bytes cut after 1", "\xC3\xA9", 1);
        cut("3 bytes cut after 2", "\xE2\x82\xAC", 2);
        cut("4 bytes cut after 1", "\xF0\x9F\x98\x80", 1);
        cut("4 bytes cut after 3", "\xF0\x9F\x98\x80", 3);
        cut("4 bytes at a block's start", "\xF0\x9F\x98\x80", 0);
        QTest::newRow("a bad byte in a later block") << QByteArray(block + 5, 'x') + "\xE9y" << false;
        // C0 AF looks like a lead byte with its follower but is a two-byte spelling of "/", which
        // UTF-8 forbids. With C0 as the last byte of the block, it has to be refused even though
        // its two bytes are not seen together.
        QTest::newRow("an overlong form cut by a block's end")
            << QByteArray(block - 1, 'x') + "\xC0\xAFy" << false;
        // An unfinished character at a block's end may be completed by the next block; at the end
        // of the data nothing can complete it, so it counts as an error.
        QTest::newRow("cut off at the end") << QByteArray("x\xC3") << false;
        QTest::newRow("cut off at the end of a later block")
            << QByteArray(block + 1, 'x') + "\xF0\x9F\x98" << false;
        QTest::newRow("utf-8 mark") << QByteArray("\xEF\xBB\xBF<xml/>") << true;
        QTest::newRow("utf-16 mark") << QByteArray("\xFF\xFE<\0x\0") << false;
        // The bytes are plain ASCII and would pass as UTF-8. The declaration alone decides the
        // answer.
        QTest::newRow("declared windows-1252")
            << QByteArray("<?xml version='1.0' encoding='windows-1252'?><xml/>") << false;
        // Nothing in it contradicts UTF-8. That an empty file is no recordset is found later, as
        // refusesWhatIsNoRecordset() shows.
        QTest::newRow("empty") << QByteArray() << true;
    }
    void checksUtf8InBlocks() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        // The buffer works on this array itself and not on a copy, so the array has to outlive it.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QCOMPARE(readsAsUtf8(buffer), utf8);
    }

    void refusesWhatIsNoRecordset_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        const QByteArray valid = recordsetXml(attributeType("v", "int"), "<z:row v='1'/>");
        QTest::newRow("empty") << QByteArray() << "no XML element";
        QTest::newRow("plain text") << QByteArray("LayoutFile=Factuur") << "";
        QTest::newRow("truncated") << valid.left(valid.size() / 2) << "";
        QTest::newRow("other root") << QByteArray("<root/>") << "<root>";
        QTest::newRow("no schema") << QByteArray("<xml/>") << "no schema";
        QTest::newRow("undeclared prefix") << QByteArray("<xml><s:Schema/></xml>") << "";
        // The same name is refused even when the two declarations differ in type.
        QTest::newRow("field declared twice")
            << recordsetXml(attributeType("v", "int") + attributeType("v", "string"), {}) << "twice";
        QTest::newRow("field without name")
            << recordsetXml("<s:AttributeType><s:datatype dt:type='int'/></s:AttributeType>", {})
            << "no name";
        // A declared encoding is binding: the stray E9 is an error here, whereas
        // honoursTheEncoding() has the same byte read as windows-1252 when nothing is declared.
        QTest::newRow("declared utf-8, other bytes")
            << QByteArray("<?xml version='1.0' encoding='utf-8'?><xml v='\xE9'/>") << "UTF-8";
        QTest::newRow("unknown encoding")
            << QByteArray("<?xml version='1.0' encoding='klingon'?><xml/>") << "klingon";
        // Each entity repeats the one before it ten times: a stands for 10 characters, b for 100,
        // and so on to e with 100000. The four uses of e would make a value of 400000 characters
        // out of a few hundred bytes.
        QTest::newRow("entity bomb")
            << QByteArray(
                   "<!DOCTYPE xml [<!ENTITY a 'aaaaaaaaaa'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
                   "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>"
                   "<!ENTITY e '&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;'>]><xml v='&e;&e;&e;&e;'/>")
            << "";
    }
    void refusesWhatIsNoRecordset() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        try {
            readRecordset(bytes);
            QFAIL("read contents that are no recordset");
        } catch (const EDatabaseError& error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
    }

    // UTF-8 job files are read by a lighter tokenizer that leaves all it does not read itself to
    // Qt's reader; a byte-order mark of UTF-16 sends the same text to Qt's reader alone. Both must
    // give the same rows, or the same error, at the edges of what the tokenizer takes on.
    void readsUtf8AsQtsReaderDoes_data() {
        QTest::addColumn<QByteArray>("utf8");
        // The cases use these two fields, a text and an integer, so a name such as c or ab in a
        // row stands for an undeclared attribute.
        const QString two = attributeType("a", "string") + attributeType("b", "int");
        const auto row = [&](const char* name, const QString& rows) {
            QTest::newRow(name) << recordsetXml(two, rows);
        };
        row("plain", "<z:row a='x' b='1'/><z:row b='2'/>");
        row("double quotes, blanks around =", "<z:row a = \"x'y\" b=\"3\" />");
        row("entities", "<z:row a='&lt;&amp;&gt;&quot;&apos;'/>");
        row("character references", "<z:row a='&#65;&#x42;&#x1F600;'/>");
        // XML turns a literal tab or line break in an attribute value into a blank, and \r\n into
        // a single one. A tokenizer that copied the value as it stands would differ here.
        row("tab and line breaks in a value", "<z:row a='1\t2\n3\r\n4'/>");
        row("non-ASCII", QString::fromUtf8("<z:row a='é€😀'/>"));
        row("Latin-1 beyond ASCII, empty and entity values",
            QString::fromUtf8(
                "<z:row a='é ü ÿ&amp;' b='1'/><z:row a='' b='2'/><z:row a='ÿ€'/><z:row a='&lt;'/>"));
        row("a row with content", "<z:row a='x'><y q='1'/>text</z:row>");
        row("comment", "<!-- x --><z:row a='x'/>");
        row("CDATA", "<![CDATA[x]]><z:row a='x'/>");
        row("text between rows", "x<z:row a='x'/>");
        row("attributes of other namespaces", "<z:row rs:a='1' a='2' xmlns:q='urn:q' q:b='3'/>");
        row("a default namespace", "<row xmlns='#RowsetSchema' a='x'/>");
        // A namespace declaration ends with the element that carries it, so the second q:row
        // cannot lean on the first one's.
        row("a prefix declared again", "<q:row xmlns:q='#RowsetSchema' a='x'/><q:row a='y'/>");
        row("an undeclared attribute", "<z:row c='x' a='y'/>");
        row("the same attribute twice", "<z:row a='x' a='y'/>");
        row("a prefix declared twice in one tag", "<z:row xmlns:p='urn:p' xmlns:p='urn:q' a='1'/>");
        row("an empty default namespace", "<z:row xmlns='' a='1'/>");
        // p and q stand for the same namespace, which makes p:a and q:a the same attribute given
        // twice although their spellings differ. Comparing the names as written would miss it.
        row("one name in two prefixes", "<z:row xmlns:p='urn:p' xmlns:q='urn:p' p:a='1' q:a='2'/>");
        row("no blank between attributes", "<z:row a='x'b='1'/>");
        row("wrong end tag", "<z:row a='x'></z:rows>");
        row("an unknown entity", "<z:row a='&nbsp;'/>");
        row("a less-than in a value", "<z:row a='<'/>");
        row("a control character", "<z:row a='\x01'/>");
        row("a bad value", "<z:row b='x'/>");
        row("an undeclared prefix", "<q:row a='x'/>");
        row("no rows", {});
        // A row named as the one before it takes that one's names apart no more.
        row("long values with stops inside",
            QString::fromUtf8(
                "<z:row a='0123456789abcdefghij&amp;klmnopqrstuvwxyz0123456789\"é and some more "
                "text past sixteen bytes&lt;' b='1'/>"));
        row("a long value with a tab", "<z:row a='0123456789abcdefghijklmnop\tqrstuvwxyz'/>");
        row("rows repeating names", "<z:row a='x' b='1'/><z:row a='y' b='2'/><z:row a='z'/><z:row a='w'/>");
        row("rows repeating names with other blanks",
            "<z:row a='x' b='1'/><z:row\ta='y'\nb = '2'/><z:row  a=\"z\"  b= '3' /><z:row a='w'b='4'/>");
        row("rows repeating names of other namespaces and fields",
            "<z:row rs:q='1' a='x' c='u' b='1'/><z:row rs:q='2' a='y' c='v' b='2'/>");
        // "ab" begins with the name "a" of the row before. Matching a repeated name by its
        // beginning alone would put this value in the wrong field.
        row("a longer name after a repeated one", "<z:row a='x' b='1'/><z:row ab='y' b='2'/>");
        // The first two names match the row before; the third repeats one of them, so the check
        // for duplicates must still run after a match.
        row("a name repeated twice after a row", "<z:row a='x' b='1'/><z:row a='y' b='2' a='3'/>");
        row("names repeated in another order", "<z:row a='x' b='1'/><z:row b='2' a='y'/>");
        // The second row spells p:a just as the first does, but the prefix is no longer declared
        // there. Names remembered from a row must not outlive the declarations they relied on.
        row("a declaration gone after its row", "<z:row xmlns:p='urn:p' p:a='1'/><z:row p:a='2'/>");
        row("a row repeating a declaring row",
            "<z:row xmlns:p='urn:p' a='1'/><z:row xmlns:p='urn:p' a='2'/>");
        QTest::newRow("a schema with more")
            << recordsetXml("<!-- c -->" + two + "<s:extra><s:more/></s:extra>", "<z:row a='x'/>");
        QTest::newRow("something after the root") << recordsetXml(two, "<z:row a='x'/>") + "<y/>";
        // A file added to this folder becomes a case of its own, with no change here.
        const QDir seeds(ORDEXA_SOURCE_DIR "/fuzz/corpus/recordset");
        for (const QString& seed : seeds.entryList(QDir::Files)) {
            QFile file(seeds.filePath(seed));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QTest::newRow(qPrintable("fuzz seed " + seed)) << file.readAll();
        }
    }
    void readsUtf8AsQtsReaderDoes() {
        QFETCH(QByteArray, utf8);
        // fromUtf8() puts U+FFFD in place of bytes that are not UTF-8, so the two readings are of
        // the same text only when the case is valid UTF-8.
        const QString text = QString::fromUtf8(utf8);
        const QByteArray utf16 =
            "\xFF\xFE" + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        // Flattens a result into one list: the field names, then the values record by record, with
        // "null" for a null. For the plain case the values are x, 1, null, 2. An error adds its
        // message instead, so a refused document can be compared in the same way as one that was
        // read.
        const auto read = [](const QByteArray& bytes) {
            QStringList seen;
            try {
                MemoryDataset dataset = readRecordset(bytes);
                for (int i = 0; i < dataset.fieldCount(); ++i)
                    seen << dataset.fieldDef(i).name;
                for (dataset.first(); !dataset.eof(); dataset.next())
                    for (int i = 0; i < dataset.fieldCount(); ++i)
                        seen << (dataset.field(i).isNull() ? "null" : dataset.field(i).asString());
            } catch (const EDatabaseError& error) {
                seen << "error" << error.message();
            }
            return seen;
        };
        // No expected result is written down: the test asks for agreement, down to the wording of
        // the errors. A change to a message on one path has to be made on the other as well.
        QCOMPARE(read(utf8), read(utf16));
    }

    void namesTheFileInItsErrors() {
        QTemporaryDir folder;
        const QString fileName = folder.filePath("R0001.kvx");
        // The folder is new and the file is not written until further down, so this has to stay
        // ahead of the writing.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, readRecordsetFile(fileName));
        // A device would be read without end, a folder cannot be read.
        QVERIFY_THROWS_EXCEPTION(EFOpenError, readRecordsetFile("/dev/zero"));
        QVERIFY_THROWS_EXCEPTION(EFOpenError, readRecordsetFile(folder.path()));
        QFile file(fileName);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Well-formed XML that opens and parses but has no schema: the failure now comes from the
        // contents, and is an EDatabaseError instead of an EFOpenError.
        file.write("<xml/>");
        file.close();
        try {
            readRecordsetFile(fileName);
            QFAIL("read a file without schema");
        } catch (const EDatabaseError& error) {
            QVERIFY(error.message().startsWith(fileName));
        }
    }

    // Makes the full round trip from data set to XML and back, with a field of each type that
    // readsEveryType() expects.
    void writesWhatItReads() {
        // "Order Nr" and "1st" cannot be XML attribute names, one for its blank and the other for
        // its leading digit. The writer has to use other names in the rows and keep the real ones
        // in the schema.
        MemoryDataset dataset({{"Name", FieldType::String, 20, false},
                               {"Order Nr", FieldType::Integer},
                               {"Big", FieldType::LargeInt},
                               {"Price", FieldType::Float},
                               {"Total", FieldType::Currency},
                               {"Paid", FieldType::Boolean},
                               {"At", FieldType::DateTime},
                               {"On", FieldType::Date},
                               {"Time", FieldType::Time},
                               {"Logo", FieldType::Binary},
                               {"1st", FieldType::String}});
        // The text holds the characters that need escaping in an attribute. The tab and the line
        // break have to be written as character references, since literal ones would be read back
        // as blanks.
        dataset.appendRecord({QString("l'eau & \"vin\" <é>\ttab\nline"), 12, qlonglong(1) << 40, 0.1, 19.99,
                              true, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 600), Qt::UTC),
                              QDate(1999, 12, 31), QTime(23, 59), QByteArray("\x00\x01\xff", 3),
                              QString("x")});
        // Gives a value for the first field alone, so the other ten have to come back without one.
        dataset.appendRecord({QString("second")});
        // Moves off the first record so that the check of recNo() below means something: writing
        // covers both records and must leave the current one where it was.
        dataset.next();

        MemoryDataset read = readRecordset(writeRecordset(dataset));
        QCOMPARE(dataset.recNo(), 1);
        QCOMPARE(read.fieldCount(), dataset.fieldCount());
        for (int i = 0; i < dataset.fieldCount(); ++i) {
            QCOMPARE(read.fieldDef(i).name, dataset.fieldDef(i).name);
            QCOMPARE(int(read.fieldDef(i).type), int(dataset.fieldDef(i).type));
            QCOMPARE(read.fieldDef(i).size, dataset.fieldDef(i).size);
            QCOMPARE(read.fieldDef(i).nullable, dataset.fieldDef(i).nullable);
        }
        QCOMPARE(read.recordCount(), dataset.recordCount());
        // valueAt() takes the record number, so both data sets are compared without moving their
        // current records.
        for (int record = 0; record < dataset.recordCount(); ++record)
            for (int i = 0; i < dataset.fieldCount(); ++i)
                QCOMPARE(read.valueAt(record, i), dataset.valueAt(record, i));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordset)
#include "test_recordset.moc"
