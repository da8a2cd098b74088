/*
 * Checks how JobRecord turns the fields of a job into settings: which values are trimmed, which
 * defaults stand in for absent fields, and which bad values throw. Most cases go through
 * jobWith(), which writes a one-record job file and opens it again, so reading the file is covered
 * too. A few build a MemoryDataset directly, for contents that jobWith() does not produce. The
 * data functions supply field type and value as text, and an empty type stands for a field the job
 * lacks.
 */
#include "data/jobrecord.h"
#include "recordsetfixture.h"
#include "support/exceptions.h"

#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;
using namespace ordexa::data;

namespace {

// A job record of one field ("" as type leaves the field out) written as a real job file.
JobRecord jobWith(const QString& name, const QString& dtType, const QString& value) {
    // One folder serves all calls and is removed when the program ends. Opening the file for
    // writing truncates it, so each call replaces the job file of the call before.
    static QTemporaryDir folder;
    const QString fileName = folder.filePath("R0001.kvx");
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write the job file");
    const QString field = dtType.isEmpty() ? QString() : attributeType(name, dtType);
    // The value goes into the attribute unescaped, so test values must not contain an apostrophe,
    // an ampersand or a less-than sign. JPG with 100 gives <z:row JPG='100'/>; without a type the
    // row remains, but has no field.
    const QString row = dtType.isEmpty() ? QString("<z:row/>") : QString("<z:row %1='%2'/>").arg(name, value);
    file.write(recordsetXml(field, row));
    // Closing flushes the buffered bytes, which open() needs to find the whole document.
    file.close();
    return JobRecord::open(fileName);
}

// A row's values are matched to columns in the order the columns were added, so where a data
// function calls this decides where type and value stand in its rows.
void addFieldColumns() {
    QTest::addColumn<QString>("dtType");
    QTest::addColumn<QString>("value");
}

} // namespace

class TestJobRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The blanks around the name are kept, unlike in the texts below, and the field is found
    // whatever its letter case. A data set without records and a job without the field both throw.
    void layoutFile() {
        QCOMPARE(jobWith("layoutfile", "string", " Factuur ").layoutFile(), QString(" Factuur "));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 JobRecord(MemoryDataset({{"LayoutFile", FieldType::String}})).layoutFile());
        // The message is examined here as well as the type: it has to name the field that was not
        // found.
        try {
            jobWith("Exemplaren", "int", "1").layoutFile();
            QFAIL("read a layout file from a job without one");
        } catch (const EDatabaseError& error) {
            QVERIFY(error.message().contains("LayoutFile"));
        }
    }

    // The job's values come from its first record; the rest are the layout's, not kept twice.
    void keepsTheFirstRecordOnly() {
        MemoryDataset dataset({{"LayoutFile", FieldType::String},
                               {"Exemplaren", FieldType::Integer},
                               {"PDF", FieldType::Integer}});
        // The third value is left out, so PDF is null in this record. The second record has 1
        // there, and pdf() would be true if its value were used.
        dataset.appendRecord({QString("Factuur"), 3});
        dataset.appendRecord({QString("Anders"), 5, 1});
        const JobRecord record(dataset);
        QCOMPARE(record.dataset().recordCount(), 1);
        QCOMPARE(record.dataset().fieldCount(), 3);
        QCOMPARE(record.layoutFile(), QString("Factuur"));
        QCOMPARE(record.exemplaren(true), 3);
        QVERIFY(!record.pdf());
    }

    void exemplaren_data() {
        addFieldColumns();
        QTest::addColumn<bool>("unattended");
        QTest::addColumn<int>("expected");
        QTest::newRow("text 3") << "string"
                                << "3" << true << 3;
        QTest::newRow("integer 2") << "int"
                                   << "2" << true << 2;
        // Zero is a valid number of copies and is not replaced by the default of 1.
        QTest::newRow("zero") << "string"
                              << "0" << true << 0;
        QTest::newRow("letters") << "string"
                                 << "drie" << true << 1;
        // This is 2^32 + 2. Cut to 32 bits it would read as 2, so the expected 1 shows that the
        // value is rejected as a whole.
        QTest::newRow("beyond 32 bits") << "i8"
                                        << "4294967298" << true << 1;
        QTest::newRow("absent") << ""
                                << "" << true << 1;
        // Without unattended the field is ignored and the result is 1.
        QTest::newRow("not unattended") << "string"
                                        << "3" << false << 1;
    }
    void exemplaren() {
        QFETCH(QString, dtType);
        QFETCH(QString, value);
        QFETCH(bool, unattended);
        QFETCH(int, expected);
        QCOMPARE(jobWith("Exemplaren", dtType, value).exemplaren(unattended), expected);
    }

    void jpgQuality_data() {
        addFieldColumns();
        QTest::addColumn<int>("expected"); // -1: absent
        // Zero does not mean the lowest quality: it gives 100.
        QTest::newRow("zero") << "string"
                              << "0" << 100;
        QTest::newRow("hundred") << "int"
                                 << "100" << 100;
        QTest::newRow("forty") << "string"
                               << "40" << 40;
        // The lowest quality that is kept as it is, with a leading blank that must not spoil the
        // number.
        QTest::newRow("one") << "string"
                             << " 1" << 1;
        QTest::newRow("absent") << ""
                                << "" << -1;
    }
    void jpgQuality() {
        QFETCH(QString, dtType);
        QFETCH(QString, value);
        QFETCH(int, expected);
        // An absent field gives an empty optional, shown here as -1. No real quality can be
        // mistaken for it, since a stored -1 throws.
        QCOMPARE(jobWith("JPG", dtType, value).jpgQuality().value_or(-1), expected);
    }

    // Numbers outside 0 to 100 raise ERangeError; text that is no number, or a number too large
    // for 32 bits, raises EConvertError.
    void jpgQualityFailsTheJob() {
        QVERIFY_THROWS_EXCEPTION(ERangeError, jobWith("JPG", "string", "101").jpgQuality());
        QVERIFY_THROWS_EXCEPTION(ERangeError, jobWith("JPG", "int", "-1").jpgQuality());
        QVERIFY_THROWS_EXCEPTION(EConvertError, jobWith("JPG", "string", "hoog").jpgQuality());
        // This is 2^32 + 40, which would pass as a quality of 40 if cut to 32 bits.
        QVERIFY_THROWS_EXCEPTION(EConvertError, jobWith("JPG", "i8", "4294967336").jpgQuality());
        MemoryDataset unsignedQuality({{"JPG", FieldType::LargeInt}});
        // The same number as an unsigned 64-bit variant, put into the data set directly, must be
        // refused as well.
        unsignedQuality.appendRecord({qulonglong(4294967336)});
        QVERIFY_THROWS_EXCEPTION(EConvertError, JobRecord(std::move(unsignedQuality)).jpgQuality());
    }

    void texts_data() {
        QTest::addColumn<QString>("field");
        addFieldColumns();
        QTest::addColumn<QString>("expected");
        QTest::newRow("printer with blanks") << "PRINTER"
                                             << "string"
                                             << " 2 "
                                             << "2";
        // Covers two things at once: the field name in lower case is still found, and the printer
        // text is returned in upper case.
        QTest::newRow("printer upper-cased") << "printer"
                                             << "string"
                                             << "a"
                                             << "A";
        QTest::newRow("printer integer") << "PRINTER"
                                         << "int"
                                         << "5"
                                         << "5";
        // An absent text field gives an empty text, whereas an absent layout file throws.
        QTest::newRow("printer absent") << "PRINTER"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("archief trimmed") << "Archief"
                                         << "string"
                                         << " 2024 "
                                         << "2024";
        QTest::newRow("archief absent") << "Archief"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("mail to trimmed") << "MailTo"
                                         << "string"
                                         << " a@b.nl "
                                         << "a@b.nl";
        QTest::newRow("mail subject trimmed") << "MailSubject"
                                              << "string"
                                              << " Factuur 12 "
                                              << "Factuur 12";
        QTest::newRow("mail subject absent") << "MailSubject"
                                             << ""
                                             << ""
                                             << "";
    }
    void texts() {
        QFETCH(QString, field);
        QFETCH(QString, dtType);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const JobRecord job = jobWith(field, dtType, value);
        // The last branch takes every other field name, so a row for a new field needs a branch of
        // its own or it would read the mail subject. PRINTER is compared without regard to case
        // because the rows spell it both ways.
        const QString read = field.compare("PRINTER", Qt::CaseInsensitive) == 0 ? job.printer()
                             : field == "Archief"                               ? job.archief()
                             : field == "MailTo"                                ? job.mailTo()
                                                                                : job.mailSubject();
        QCOMPARE(read, expected);
    }

    void flags_data() {
        QTest::addColumn<QString>("field");
        addFieldColumns();
        QTest::addColumn<bool>("expected");
        QTest::newRow("pdf text 1") << "PDF"
                                    << "string"
                                    << "1" << true;
        QTest::newRow("pdf integer 1") << "pdf"
                                       << "int"
                                       << "1" << true;
        QTest::newRow("pdf 2") << "PDF"
                               << "string"
                               << "2" << false;
        // This is 2^32 + 1, whose low 32 bits are 1; the flag must not be taken from them.
        QTest::newRow("pdf beyond 32 bits") << "PDF"
                                            << "i8"
                                            << "4294967297" << false;
        // This is 1 - 2^32, whose low 32 bits are also 1, now from the negative side.
        QTest::newRow("pdf below 32 bits") << "PDF"
                                           << "i8"
                                           << "-4294967295" << false;
        // A word is simply false here, while the same kind of value makes jpgQuality() throw.
        QTest::newRow("pdf word") << "PDF"
                                  << "string"
                                  << "ja" << false;
        QTest::newRow("pdf absent") << "PDF"
                                    << ""
                                    << "" << false;
        QTest::newRow("archiveer J") << "Archiveer"
                                     << "string"
                                     << "J" << true;
        // The letter must match exactly: lower case, a longer word and a leading blank all give
        // false.
        QTest::newRow("archiveer j") << "Archiveer"
                                     << "string"
                                     << "j" << false;
        QTest::newRow("archiveer Ja") << "Archiveer"
                                      << "string"
                                      << "Ja" << false;
        QTest::newRow("archiveer blank J") << "Archiveer"
                                           << "string"
                                           << " J" << false;
        QTest::newRow("archiveer N") << "Archiveer"
                                     << "string"
                                     << "N" << false;
        // Absent means true here, the opposite of the other two flags, so a job has to say
        // otherwise to turn archiving off.
        QTest::newRow("archiveer absent") << "Archiveer"
                                          << ""
                                          << "" << true;
        // The presence of the field decides, not its value: even 0 turns the preview on.
        QTest::newRow("preview 0") << "ShowPreview"
                                   << "string"
                                   << "0" << true;
        QTest::newRow("preview absent") << "ShowPreview"
                                        << ""
                                        << "" << false;
    }
    void flags() {
        QFETCH(QString, field);
        QFETCH(QString, dtType);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        const JobRecord job = jobWith(field, dtType, value);
        // As in texts(), the last branch takes every remaining field name, here for showPreview().
        const bool read = field.compare("PDF", Qt::CaseInsensitive) == 0 ? job.pdf()
                          : field == "Archiveer"                         ? job.archiveer()
                                                                         : job.showPreview();
        QCOMPARE(read, expected);
    }
};

QTEST_GUILESS_MAIN(TestJobRecord)
#include "test_jobrecord.moc"
