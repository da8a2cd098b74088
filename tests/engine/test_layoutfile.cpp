/*
 * Checks that a report layout survives being written as XML and read back, and that damaged files
 * are refused. The main method is to write, read and write again and compare bytes, with separate
 * checks on chosen properties for losses that both writings would share. Some tests work on bytes
 * in memory through layoutfile, others go through the report's own load and save with files in one
 * temporary folder. A file that does not exist makes loading return false, whereas a damaged one
 * raises ELayoutError.
 */
#include "engine/model/layoutfile.h"
#include "reportfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

using namespace fixture;

namespace {
// Fills a report with values that are easily lost: markup characters, a line break, quotes, a
// colour with transparency and binary data. It makes two pages, a report page and a dialog, and
// later tests count on that number.
void buildSample(Report& report) {
    report.SetTitle("Factuur & co");
    report.dictionary().Set("DataSource", "'/tmp/R0001.kvx'");
    report.dictionary().Set("Duplex", "2");
    auto* page = reportPage(report);
    page->setProperty("Orientation", "Landscape");
    auto* data = band(page, BandType::MasterData, 16, "Job");
    data->setProperty("Stretched", true);
    auto* text = memo(data, "Regel 1\nRegel \"2\" <&>");
    text->setProperty("Font.Bold", true);
    text->setProperty("FillColor", QColor(255, 0, 0, 128));
    text->setProperty("DisplayFormat", "#,##0.00");
    auto picture = std::make_unique<PictureObject>();
    picture->setName("Logo");
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // The ten bytes are the eight of the PNG signature, a 0 and a 1.
    picture->setProperty("Picture", QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
    // The band takes ownership, so the local pointer is empty afterwards and the name and picture
    // have to be set before this.
    data->addObject(std::move(picture));
    auto* dialog = report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Dialog));
    dialog->setName("Dialog1");
    dialog->setProperty("Caption", "Vraag");
}
} // namespace

class TestLayoutFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // Equal bytes prove that nothing the writer puts out is lost in reading. A property the writer
    // itself left out would go unnoticed there, so the checks after it look at single values.
    void roundTripKeepsEveryProperty() {
        Report original;
        buildSample(original);
        const QByteArray written = layoutfile::write(original);
        Report loaded;
        layoutfile::read(loaded, written, "memory");
        QCOMPARE(layoutfile::write(loaded), written);
        QCOMPARE(loaded.Title(), "Factuur & co");
        // Set as "Duplex" and fetched as "duplex": variable names ignore case.
        QCOMPARE(loaded.dictionary().Get("duplex"), "2");
        auto* memoObject = loaded.findComponent("Memo_MasterData1_0");
        QVERIFY(memoObject);
        QCOMPARE(memoObject->property("Text").toString(), "Regel 1\nRegel \"2\" <&>");
        QCOMPARE(memoObject->property("FillColor").value<QColor>(), QColor(255, 0, 0, 128));
        QCOMPARE(loaded.findComponent("Logo")->property("Picture").toByteArray(),
                 QByteArray("\x89PNG\r\n\x1a\n\0\1", 10));
        // 841.89 points is the long side of A4, so the landscape orientation came back and turned
        // the paper.
        QCOMPARE(loaded.pages()[0]->paperSize().width(), 841.89);
        QVERIFY(written.contains("<variable name=\"Duplex\">2</variable>"));
    }

    // A hand-written layout keeps its form: properties in its order, defaults it names, quotes in
    // texts; a carriage return survives as a character reference.
    void handWrittenLayoutsKeepTheirForm() {
        // The one-line Text is an attribute with its quotes as &quot;, while DisplayFormat has a
        // line break and becomes an element with plain quotes. The carriage return must be written
        // as &#13;, because an XML reader turns a bare CR LF into a single LF.
        const QByteArray text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<layout version=\"1\">\n"
            "  <page class=\"ReportPage\" name=\"Page1\">\n"
            "    <band type=\"MasterData\" name=\"Data\" DataSet=\"Job\" Height=\"16\">\n"
            "      <object class=\"Memo\" name=\"M\" Font.Bold=\"true\" Left=\"0\" Top=\"0\" "
            "Width=\"50\" FrameBottom=\"true\" Text=\"[Job.&quot;A&quot;]\">\n"
            "        <property name=\"DisplayFormat\">#,##0.00&#13;\n\"x\" &lt;&amp;&gt;</property>\n"
            "      </object>\n"
            "    </band>\n"
            "  </page>\n"
            "</layout>\n";
        Report report;
        layoutfile::read(report, text, "memory");
        QCOMPARE(report.findComponent("M")->property("DisplayFormat").toString(), "#,##0.00\r\n\"x\" <&>");
        QCOMPARE(layoutfile::write(report), text);
    }

    // Every control character comes back from the file: in a one-line text (an attribute
    // otherwise), in a text with line breaks, in a variable and in the title; the file stays
    // XML that reads, and a layout read and written again is the same file.
    void controlCharactersSurvive_data() {
        QTest::addColumn<QString>("character");
        // Of these 31 codes XML 1.0 allows just tab, line feed and carriage return. The others
        // cannot be in the file even as character references and need an escape of the layout's
        // own.
        for (char16_t code = 1; code < 0x20; ++code)
            QTest::addRow("U+%04X", unsigned(code)) << QString(QChar(code));
        // The text holds a written backslash-u0001 next to a real U+0001, and ends in a backslash.
        // Reading must keep the two apart, so backslashes in an escaped text have to be escaped
        // themselves.
        QTest::newRow("backslash beside U+0001") << QStringLiteral("\\u0001\x01\\");
        QTest::newRow("noncharacter") << QString(QChar(0xFFFF));
        // Half a surrogate pair has no UTF-8 form, so it would be lost if it were written as it
        // stands.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800));
    }

    void controlCharactersSurvive() {
        QFETCH(QString, character);
        const QString line = "a" + character + "b";
        // The character also stands at the very end, where trimming or a cut-off escape would lose
        // it.
        const QString lines = "SQL=x" + character + "y\r\nTABLE_0=k,1,2,3,4" + character;
        Report original;
        original.SetTitle(line);
        original.dictionary().Set("Tekst", "'" + line + "'");
        auto* data = band(reportPage(original), BandType::MasterData, 16, "Job");
        memo(data, line);
        memo(data, lines);
        const QByteArray written = layoutfile::write(original);
        // A separate XML reader goes through the bytes first, so that the layout's own reader
        // cannot hide malformed XML. atEnd is also true after an error, so the loop stops and
        // hasError tells which it was.
        QXmlStreamReader xml(written);
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        Report loaded;
        layoutfile::read(loaded, written, "memory");
        QCOMPARE(loaded.Title(), line);
        QCOMPARE(loaded.dictionary().Get("Tekst"), "'" + line + "'");
        QCOMPARE(loaded.findComponent("Memo_MasterData1_0")->property("Text").toString(), line);
        QCOMPARE(loaded.findComponent("Memo_MasterData1_1")->property("Text").toString(), lines);
        QCOMPARE(layoutfile::write(loaded), written);
    }

    // Only a text marked as escaped has escapes: a backslash in any other text is itself, so a
    // layout written without escapes reads as before. A marked text with a broken escape is
    // damage, named as such.
    void escapesOnlyWhereMarked() {
        const QByteArray plain = "<layout version=\"1\"><variable name=\"Pad\">'C:\\u0001\\x'</variable>"
                                 "<page class=\"ReportPage\"><band type=\"MasterData\">"
                                 "<object class=\"Memo\" name=\"M\"><property name=\"Text\">\\u0041"
                                 "</property></object></band></page></layout>";
        Report report;
        layoutfile::read(report, plain, "memory");
        QCOMPARE(report.dictionary().Get("Pad"), "'C:\\u0001\\x'");
        QCOMPARE(report.findComponent("M")->property("Text").toString(), "\\u0041");
        const QByteArray marked = "<layout version=\"1\"><variable name=\"A\" encoding=\"escaped\">"
                                  "'x\\u0001y\\\\z'</variable></layout>";
        layoutfile::read(report, marked, "memory");
        QCOMPARE(report.dictionary().Get("A"), QString("'x") + QChar(1) + "y\\z'");
        // In order: a letter that starts no escape, too few hex digits, a digit that is not hex,
        // and a backslash with nothing after it.
        for (const char* broken : {"C:\\temp", "\\u00", "\\u00G1", "\\"}) {
            const QByteArray bytes =
                QByteArray("<layout version=\"1\"><variable name=\"A\" encoding=\"escaped\">") + broken +
                "</variable></layout>";
            QVERIFY_THROWS_EXCEPTION(ELayoutError, layoutfile::read(report, bytes, "memory"));
        }
    }

    void loadFromFileAndSave() {
        Report report;
        QVERIFY(!report.LoadFromFile(m_dir.filePath("missing.kvf")));
        QVERIFY(report.pages().empty());
        buildSample(report);
        const QString path = m_dir.filePath("sample.kvf");
        report.SaveToFile(path);
        // The data set is disabled after saving, so the file knows nothing of it. Loading must
        // leave the setting alone, and the check in capitals shows that case is ignored.
        report.dictionary().DisabledDatasets() << "tbl";
        QVERIFY(report.LoadFromFile(path));
        QCOMPARE(report.FileName(), path);
        QCOMPARE(report.pages().size(), size_t(2));
        QVERIFY(report.dictionary().isDisabled("TBL"));
    }

    // Each reason is a piece of the expected message. For wrong names and values it is the
    // offending word itself, so the message must quote what it found.
    void damagedLayoutsAreRefusedWithTheirReason_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not XML") << QByteArray("PK\3\4 binary") << "not a layout";
        QTest::newRow("other XML") << QByteArray("<html/>") << "not a layout";
        QTest::newRow("newer") << QByteArray("<layout version=\"9\"/>") << "newer version";
        QTest::newRow("no version") << QByteArray("<layout/>") << "no version";
        QTest::newRow("truncated") << QByteArray("<layout version=\"1\"><page class=\"ReportPage\">")
                                   << "line";
        QTest::newRow("unknown class")
            << QByteArray("<layout version=\"1\"><page class=\"ReportPage\"><band type=\"MasterData\">"
                          "<object class=\"Kanon\"/></band></page></layout>")
            << "Kanon";
        QTest::newRow("unknown property")
            << QByteArray("<layout version=\"1\"><page class=\"ReportPage\" Kleur=\"1\"/></layout>")
            << "Kleur";
        QTest::newRow("bad value")
            << QByteArray("<layout version=\"1\"><page class=\"ReportPage\" Columns=\"veel\"/></layout>")
            << "veel";
        QTest::newRow("unknown band")
            << QByteArray(
                   "<layout version=\"1\"><page class=\"ReportPage\"><band type=\"X\"/></page></layout>")
            << "band type";
    }

    // The report is filled before the load, so that the page count at the end shows whether a
    // refused file touched it. The message must hold the path as well as the reason.
    void damagedLayoutsAreRefusedWithTheirReason() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath("damaged.kvf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing puts the bytes on disk before the report opens the same path.
        file.close();
        Report report;
        buildSample(report);
        try {
            report.LoadFromFile(path);
            QFAIL("loaded");
        } catch (const ELayoutError& error) {
            QVERIFY2(error.message().contains(path) && error.message().contains(reason),
                     qPrintable(error.message()));
        }
        QCOMPARE(report.pages().size(), size_t(2)); // the loaded layout stays
    }
};

QTEST_MAIN(TestLayoutFile)
#include "test_layoutfile.moc"
