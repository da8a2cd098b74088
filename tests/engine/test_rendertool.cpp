/*
 * Runs the built ordexa-tool as a separate process and judges it by its exit status, its output
 * and the files it leaves. run starts a program and collects the results; tool and renderInvoice
 * build on it. The poppler programs pdftotext, pdffonts and pdfimages read the PDFs back and are
 * started by bare name, so they must be on the PATH. The tests share one temporary folder, in
 * which each invoice render overwrites the one before.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Run {
    int status;
    QString out;
    QString err;
};

Run run(const QString& program, const QStringList& args) {
    QProcess process;
    // The arguments go to the program as a list without a shell, so paths with spaces need no
    // quoting.
    process.start(program, args);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

Run tool(const QStringList& args) {
    return run(ORDEXA_BINARY_DIR "/bin/ordexa-tool", args);
}

QString example(const char* path) {
    return QStringLiteral(ORDEXA_SOURCE_DIR "/examples/") + QString::fromLatin1(path);
}

// The first luminance quantiser of a JPEG: libjpeg scales its base value 16 by the quality.
int firstQuantiser(const QByteArray& jpeg) {
    // The marker FF DB is followed by two length bytes and one byte for precision and table
    // number, so the first value stands at offset 5. The cast keeps values above 127 positive; -1
    // means no table was found and matches no expected value.
    const qsizetype dqt = jpeg.indexOf("\xFF\xDB");
    return dqt < 0 ? -1 : static_cast<unsigned char>(jpeg.at(dqt + 5));
}

// Quality 40 gives scale 125 and (2000 + 50) / 100 = 20; quality 95 gives scale 10 and 210 / 100 =
// 2. A quality of 0 must not get here, as it would divide by zero.
int expectedQuantiser(int quality) {
    const int scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    return std::clamp((16 * scale + 50) / 100, 1, 255);
}

} // namespace

class TestRenderTool : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns the path of the PDF, or an empty string when the tool failed, after logging its
    // error output; callers check for that first.
    QString renderInvoice(const QStringList& options) {
        const QString pdf = m_dir.filePath("factuur.pdf");
        // The invoice reads its rows through a file object, from the file its variable DataSource
        // names: --job sets it as a job does.
        const Run result = tool(QStringList{"render", example("factuur/Factuur.kvf"), "--job",
                                            example("factuur/R0001.kvx"), "--pdf", pdf} +
                                options);
        if (result.status != 0)
            qWarning() << result.err;
        return result.status == 0 ? pdf : QString();
    }

private Q_SLOTS:
    void invoiceTextAndFontsAreInThePdf() {
        const QString pdf = renderInvoice({});
        QVERIFY(!pdf.isEmpty());
        const QString text = run("pdftotext", {"-layout", pdf, "-"}).out;
        for (const char* expected : {"FACTUUR", "Bakkerij De Gouden Korrel", "Printerpapier gerecycled",
                                     "Pagina 1 van 2", "Pagina 2 van 2", "Subtotaal", "Totaal"})
            QVERIFY2(text.contains(QString::fromLatin1(expected)), expected);
        const QString fonts = run("pdffonts", {pdf}).out;
        QVERIFY(fonts.contains("LiberationSans"));
        QVERIFY(fonts.contains("LiberationSerif-Bold"));
        // The first two lines are headings. The three yes columns say embedded, subset and with a
        // Unicode map.
        for (const QString& line : fonts.split('\n').mid(2, -1))
            if (!line.isEmpty())
                QVERIFY2(line.contains(QRegularExpression(" yes yes yes ")), qPrintable(line));
    }

    void picturesFollowTheImageOptions_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("encoding");
        QTest::addColumn<int>("quality");
        // The two qualities lie on either side of 50, so both branches of expectedQuantiser are
        // used; 0 marks the row without a JPEG to measure.
        QTest::newRow("jpeg 40") << QStringList{"--jpeg-quality", "40"} << "jpeg" << 40;
        QTest::newRow("jpeg 95") << QStringList{"--jpeg-quality", "95"} << "jpeg" << 95;
        QTest::newRow("lossless") << QStringList{"--bmp"} << "image" << 0;
    }

    void picturesFollowTheImageOptions() {
        QFETCH(QStringList, options);
        QFETCH(QString, encoding);
        QFETCH(int, quality);
        const QString pdf = renderInvoice(options);
        QVERIFY(!pdf.isEmpty());
        const QStringList list = run("pdfimages", {"-list", pdf}).out.split('\n');
        QVERIFY(list.size() > 2);
        // Entry 2 is the first picture after two heading lines; once the runs of spaces are
        // joined, field 8 is the encoding column.
        QCOMPARE(list[2].simplified().split(' ').at(8), encoding);
        if (quality == 0)
            return;
        const QString prefix = m_dir.filePath("img");
        // With -j the JPEG data is saved as it stands in the PDF, so its quantiser is the one the
        // tool wrote.
        QCOMPARE(run("pdfimages", {"-j", pdf, prefix}).status, 0);
        QFile jpeg(prefix + "-000.jpg");
        QVERIFY(jpeg.open(QIODevice::ReadOnly));
        QCOMPARE(firstQuantiser(jpeg.readAll()), expectedQuantiser(quality));
    }

    void groupedListToPng() {
        const QString dir = m_dir.filePath("png");
        const Run result = tool({"render", example("groepen/Groepen.kvf"), "--data",
                                 "Omzet=" + example("groepen/omzet.kvx"), "--png", dir, "--dpi", "30"});
        QCOMPARE(result.status, 0);
        // The output starts with the page count, as in "12 pages"; toInt gives 0 for anything
        // else, which the next check catches.
        const int pages = result.out.split(' ').first().toInt();
        QVERIFY(pages >= 2);
        QCOMPARE(QDir(dir).entryList({"page-*.png"}).size(), pages);
    }

    // A layout made on Windows may hold OLE objects: each prints the picture it keeps; one
    // without a picture loads all the same and prints nothing.
    void oleObjectsPrintTheirPictures() {
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                               "<rect width='40' height='20' fill='#c03020'/></svg>";
        const QString path = m_dir.filePath("ole.kvf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<layout version=\"1\"><page class=\"ReportPage\" name=\"Page1\">"
                   "<band type=\"ReportTitle\" name=\"Titel\" Height=\"120\">"
                   "<object class=\"OLE\" name=\"Grafiek\" Width=\"200\" Height=\"100\">"
                   "<property name=\"Picture\" encoding=\"base64\">" +
                   svg.toBase64() +
                   "</property></object>"
                   "<object class=\"OLE\" name=\"Werkblad\" Left=\"250\" Width=\"200\" Height=\"100\"/>"
                   "</band></page></layout>");
        // Closing flushes the layout to disk before the tool opens it.
        file.close();
        const QString pdf = m_dir.filePath("ole.pdf");
        const Run result = tool({"render", path, "--pdf", pdf});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.out.trimmed(), "1 pages");
        QVERIFY2(result.err.isEmpty(), qPrintable(result.err));
        const QStringList images = run("pdfimages", {"-list", pdf}).out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(images.size(), 3); // two heading lines, one picture
    }

    void missingJobFile() {
        const Run result = tool({"render", example("factuur/Factuur.kvf"), "--job", m_dir.filePath("weg.kvx"),
                                 "--pdf", m_dir.filePath("weg.pdf")});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains("Job file " + m_dir.filePath("weg.kvx") + " not found"),
                 qPrintable(result.err));
    }

    void errorsNameWhatFailed_data() {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing layout") << ""
                                        << "not found";
        QTest::newRow("bad expression")
            << "<layout version=\"1\"><page class=\"ReportPage\"><band type=\"ReportTitle\">"
               "<object class=\"Memo\" name=\"Kapot\" Text=\"[1 + ]\"/></band></page></layout>"
            << "Kapot";
        QTest::newRow("not a layout") << "{\"json\": true}"
                                      << "not a layout";
    }

    void errorsNameWhatFailed() {
        QFETCH(QString, layout);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath("test.kvf");
        // The rows use the same path, so a layout left by another row must go before the row that
        // wants none.
        QFile::remove(path);
        if (!layout.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(layout.toUtf8());
        }
        const Run result = tool({"render", path, "--pdf", m_dir.filePath("x.pdf")});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(expected), qPrintable(result.err));
        // A failed render must leave no PDF behind.
        QVERIFY(!QFile::exists(m_dir.filePath("x.pdf")));
    }
};

// The rendering happens in the child process, so this test needs no GUI application.
QTEST_GUILESS_MAIN(TestRenderTool)
#include "test_rendertool.moc"
