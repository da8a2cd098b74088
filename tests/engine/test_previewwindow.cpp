/*
 * Drives the preview window over a three-page report through its keys, actions and methods, then
 * checks what shows on screen, what the recording printer receives and what lands in a PDF. Before
 * each test init() clears and rebuilds the report, prepares it and opens a new window, so a test
 * may page, zoom or change the page setup without affecting the next. The window works on the
 * fixture's own report and printer, which lets a test act on the window and read the outcome from
 * those two.
 */
#include "engine/output/recordingprinter.h"
#include "engine/widgets/pagecanvas.h"
#include "engine/widgets/previewwindow.h"
#include "reportfixture.h"

#include <QAction>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace fixture;

namespace {

// Three pages, each with its number in large print.
void threePages(Report& report) {
    report.SetTitle("Drie pagina's");
    ReportPage* page = reportPage(report);
    Band* data = band(page, BandType::MasterData, 60, "3");
    // A new page for each of the 3 records gives the three pages that init() checks for, whatever
    // the height of the band.
    data->setProperty("StartNewPage", true);
    memo(data, "Pagina [PAGE#]", 0, 400)->setProperty("Font.Size", 36.0);
}

} // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT

    Report m_report;
    RecordingPrinter m_printer;
    // Declared after the report and the printer it works on, so it is destroyed before them.
    std::unique_ptr<PreviewWindow> m_window;

    QScrollArea* scrollArea() const { return m_window->findChild<QScrollArea*>(); }

private Q_SLOTS:
    void init() {
        m_report.Clear();
        threePages(m_report);
        m_report.PrepareReport();
        QCOMPARE(m_report.PreparedPageCount(), 3);
        // Drops the jobs of the previous test, since printsAndSaves() expects its own job at index
        // 0.
        m_printer = {};
        m_window = std::make_unique<PreviewWindow>(m_report, m_printer, kAllPreviewButtons);
        m_window->show();
        // Page-width zoom and the scroll range depend on the real size of the window, so a test
        // starts once it is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Removes the window before the next init() clears the report it shows.
    void cleanup() { m_window.reset(); }

    void opensModalAtPageWidth() {
        QCOMPARE(m_window->windowTitle(), "Preview - Drie pagina's");
        QVERIFY(m_window->isModal());
        QCOMPARE(m_window->currentPage(), 0);
        const auto* canvas = m_window->findChild<PageCanvas*>();
        // The viewport is the scroll area without its scroll bar and frame, the width the page
        // really has. The 2 pixels below leave room for rounding.
        const int viewportWidth = scrollArea()->viewport()->width();
        QVERIFY(std::abs(canvas->width() - viewportWidth) <= 2);
        // The spin box counts pages from 1, currentPage() from 0.
        QCOMPARE(m_window->findChild<QSpinBox*>("pageNumber")->value(), 1);
    }

    void pagesThroughAndZooms() {
        QWidget* scroll = scrollArea();
        QTest::keyClick(scroll, Qt::Key_PageDown);
        QCOMPARE(m_window->currentPage(), 1);
        QTest::keyClick(scroll, Qt::Key_End);
        QCOMPARE(m_window->currentPage(), 2);
        QCOMPARE(m_window->findChild<QSpinBox*>("pageNumber")->value(), 3);
        QTest::keyClick(scroll, Qt::Key_PageDown); // stays on the last page
        QCOMPARE(m_window->currentPage(), 2);
        QTest::keyClick(scroll, Qt::Key_Home);
        QCOMPARE(m_window->currentPage(), 0);
        m_window->findChild<QAction*>("nextPage")->trigger();
        QCOMPARE(m_window->currentPage(), 1);

        // Nothing has changed the zoom since the window opened, so this is the page-width zoom
        // that the later steps compare with and return to.
        const double pageWidth = m_window->zoom();
        m_window->setZoom(pageWidth * 2);
        QCOMPARE(m_window->zoom(), pageWidth * 2);
        QCOMPARE(m_window->currentPage(), 1); // zooming keeps the page
        m_window->zoomToWholePage();
        // Fitting the height as well gives a smaller zoom as long as the page is taller in
        // proportion than the viewport.
        QVERIFY(m_window->zoom() < pageWidth);

        // Scrolling by hand moves the page number along.
        m_window->setZoom(pageWidth);
        scrollArea()->verticalScrollBar()->setValue(scrollArea()->verticalScrollBar()->maximum());
        QCOMPARE(m_window->currentPage(), 2);
    }

    void pictureShowsTheFirstPage() {
        const QImage picture = m_window->grab().toImage();
        QTemporaryDir dir;
        const QString file = dir.filePath("preview.png");
        QVERIFY(picture.save(file));
        // This copy stays in the build directory after the run; the one above goes with its
        // temporary directory.
        QVERIFY(picture.save(ORDEXA_BINARY_DIR "/preview.png"));
        // White paper with dark print on it.
        int white = 0;
        int ink = 0;
        // Every second pixel in both directions samples a quarter of the picture, so a sixteenth
        // of its area means a quarter of the samples: at 800 x 600 that is 30000 of 120000.
        for (int y = 0; y < picture.height(); y += 2)
            for (int x = 0; x < picture.width(); x += 2) {
                const QColor c = picture.pixelColor(x, y);
                white += c == Qt::white;
                ink += c.lightness() < 60;
            }
        QVERIFY(white > picture.width() * picture.height() / 16);
        QVERIFY(ink > 50);
    }

    void printsAndSaves() {
        int started = 0;
        m_report.OnPrintStart = [&](Report&) { ++started; };
        m_window->findChild<QAction*>("print")->trigger();
        QCOMPARE(started, 1);
        QCOMPARE(m_printer.jobs().size(), size_t(1));
        QCOMPARE(m_printer.jobs()[0].request.title, "Drie pagina's");
        QCOMPARE(m_printer.jobs()[0].pages, QList<int>({0, 1, 2}));

        QTemporaryDir dir;
        m_window->saveAsPdf(dir.filePath("preview.pdf"));
        QProcess info;
        // An independent program counts the pages. If it can't start, the output is empty and the
        // check fails.
        info.start("pdfinfo", {dir.filePath("preview.pdf")});
        info.waitForFinished();
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+3")));
    }

    void buttonsAreConfigurable() {
        // A second window on the same report and printer. It is never shown, because its actions
        // exist once it is constructed, and a button left out has no action at all.
        PreviewWindow pdfMode(m_report, m_printer,
                              kAllPreviewButtons & ~PreviewButtons(PreviewButton::Print));
        QVERIFY(!pdfMode.findChild<QAction*>("print"));
        for (const char* name : {"save", "close", "pageSetup"})
            QVERIFY(pdfMode.findChild<QAction*>(name));
        QVERIFY(pdfMode.findChild<QWidget*>("zoom"));
    }

    void pageSetupPreparesAgain() {
        // The size goes in upright and the flag turns it, so 612 x 792 comes out as 792 x 612. The
        // new pages replace the old ones: the count stays 3.
        m_window->applyPageSetup({612, 792}, true);
        QCOMPARE(m_report.prepared().pages[0].size, QSizeF(792, 612));
        QCOMPARE(m_report.PreparedPageCount(), 3);
        QCOMPARE(m_report.pages()[0]->property("Orientation").toString(), "Landscape");
    }

    void closes() {
        // Closing hides the window but must not delete it, as m_window still owns it and is read
        // on the next line.
        m_window->findChild<QAction*>("close")->trigger();
        QVERIFY(!m_window->isVisible());
    }
};

QTEST_MAIN(TestPreviewWindow)
#include "test_previewwindow.moc"
