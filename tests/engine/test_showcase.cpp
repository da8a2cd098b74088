/*
 * Runs the ordexa-tool program on the showcase layout with its data file and judges only the files
 * it writes. render supplies the arguments common to both tests and returns the tool's output,
 * which is compared first so that a failed run is reported before its file is read.
 */
#include "objectfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

// The showcase layout as operators render it: every object kind through ordexa-tool.
class TestShowcase : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString render(const QStringList& output) {
        // The path macros expand to string literals, which the compiler joins with the literals
        // next to them.
        return runTool(ORDEXA_BINARY_DIR "/bin/ordexa-tool",
                       QStringList{"render", ORDEXA_SOURCE_DIR "/examples/showcase/Showcase.kvf", "--data",
                                   "Maanden=" ORDEXA_SOURCE_DIR "/examples/showcase/maanden.kvx"} +
                           output);
    }

private Q_SLOTS:
    void pictureBarcodesDecode() {
        QCOMPARE(render({"--png", m_dir.path(), "--dpi", "200"}), "1 pages");
        const QStringList codes = decodeBarcodes(m_dir.filePath("page-1.png"));
        // The whole list of decoded texts goes into the failure message, so a misread code can be
        // told from an absent one.
        for (const char* expected : {"ORD-0042", "5901234123457", "Ordexa showcase Bakkerij De Korf"})
            QVERIFY2(codes.contains(expected), qPrintable(expected + (" not in: " + codes.join(", "))));
    }

    void pdfCarriesTheRichText() {
        QCOMPARE(render({"--pdf", m_dir.filePath("showcase.pdf")}), "1 pages");
        const QString text = pdfText(m_dir.filePath("showcase.pdf"));
        for (const char* expected : {"Toelichting", "alle objectsoorten", "Omzet tot en met mei: 63,550",
                                     "Klant: Bakkerij De Korf, regio Noord", "Omzet en kosten"})
            QVERIFY2(text.contains(expected), qPrintable(expected + (" not in: " + text)));
    }
};

QTEST_GUILESS_MAIN(TestShowcase)
#include "test_showcase.moc"
