/*
 * Prints through CupsPrinterSystem to a private CUPS server and reads back from its queue and
 * spool what arrived: printer, options, page order, job names and copy tags. Tests share that
 * server, so each gives its jobs a name prefix of its own and looks only at those. The typical
 * path is to choose a printer, change its settings, print numbered pages and compare the captured
 * job. The error cases expect an EPrinter, and a print that fails in the layout or has no pages
 * must leave no job behind.
 */
#include "cupsjobs.h"
#include "engine/output/textlayout.h"
#include "printing/cupsprintersystem.h"
#include "support/exceptions.h"
#include "support/kor.h"

#include "printing/printjobtag.h"

#include <QCoreApplication>
#include <QTest>
#include <cups/cups.h>

using namespace ordexa;
using namespace ordexa::printing;

// The private cupsd of scripts/start-cupsd.sh: queues "Capture" (the default, takes documents as
// they are), "Closed" (refuses jobs) and "Trays" (tests/printing/fixtures/trays.ppd).
#define REQUIRE_CUPSD()                                                                                      \
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || qEnvironmentVariableIsEmpty("ORDEXA_CUPS_SPOOL"))      \
    QSKIP("needs the private cupsd of scripts/start-cupsd.sh (CUPS_SERVER and ORDEXA_CUPS_SPOOL)")

namespace {

// Page n carries the text "Pagina n", so the text read back from a job tells which pages were
// printed and in what order. A count of 0 gives a report without pages.
engine::PreparedReport numberedPages(int count) {
    engine::PreparedReport report;
    for (int number = 1; number <= count; ++number) {
        engine::PreparedPage page;
        engine::TextBox box;
        box.width = 400;
        // Each run is taken by copy because its origin is moved: the layout starts at the box's
        // corner, and the shift of 50 by 50 brings the text in from the page edge.
        for (engine::GlyphRun run : engine::layoutText(QString("Pagina %1").arg(number), {}, box).runs) {
            run.origin += QPointF(50, 50);
            page.items.push_back({run, "Memo1"});
        }
        report.pages.push_back(page);
    }
    return report;
}

// Job names unique to this run and case, so tests running side by side see only their own jobs.
QString jobPrefix() {
    // For process 4711 and the row "all" this gives 4711-pagesInPageListOrder-all-; a test without
    // rows ends in two dashes. The closing dash keeps one row's prefix from matching a row whose
    // name merely starts the same.
    return QString("%1-%2-%3-")
        .arg(QCoreApplication::applicationPid())
        .arg(QTest::currentTestFunction())
        .arg(QTest::currentDataTag() ? QTest::currentDataTag() : "");
}

// Leaves the given printer selected afterwards. A name that is not in the list gives index -1,
// which setCurrentIndex refuses with an EPrinter.
void printOn(CupsPrinterSystem& printers, const QString& printer, const QString& title, int pages = 1,
             const QString& pageList = {}) {
    printers.setCurrentIndex(int(printers.printerNames().indexOf(printer)));
    engine::PrintRequest request;
    request.title = title;
    request.pageList = pageList;
    printers.print(numberedPages(pages), request);
}

// Asks the server directly, apart from the class under test. Returns 0, which is no IPP job state,
// when there is no answer or no such attribute.
ipp_jstate_t jobState(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                 QByteArray("ipp://localhost/jobs/" + QByteArray::number(id)).constData());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t* state = ippFindAttribute(response, "job-state", IPP_TAG_ENUM);
    const auto result = ipp_jstate_t(state ? ippGetInteger(state, 0) : 0);
    ippDelete(response);
    return result;
}

// Spaces and line breaks that pdftotext adds for the layout are reduced to single spaces. Pages
// without text are dropped, so a blank page does not show up in a comparison.
QStringList pageTexts(const CapturedJob& job) {
    QStringList pages = job.documentText().split('\f', Qt::SkipEmptyParts);
    for (QString& page : pages)
        page = page.simplified();
    pages.removeAll(QString());
    return pages;
}

} // namespace

class CupsPrintingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void printerListDefaultAndCurrent() {
        // Stands first because QSKIP returns from the test function, before anything contacts a
        // server.
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        QCOMPARE(printers.printerNames(), QStringList({"Capture", "Closed", "Trays"}));
        QCOMPARE(printers.defaultPrinterName(), "Capture");
        QCOMPARE(printers.currentIndex(), 0);
        printers.setCurrentIndex(2);
        QCOMPARE(printers.currentName(), "Trays");
        // With three printers, 3 is the first index past the end. Both refusals must also leave
        // the earlier choice, 2, in place.
        for (const int bad : {3, -1}) {
            try {
                printers.setCurrentIndex(bad);
                QFAIL("an index that is no printer was taken");
            } catch (const EPrinter& e) {
                QCOMPARE(e.message(), "Printer selected is not valid");
            }
            QCOMPARE(printers.currentIndex(), 2);
        }
    }

    void binsAndPrintableHeight() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        QStringList bins;
        for (const PaperBin& bin : printers.paperBins(2))
            bins << QString("%1 %2").arg(bin.number).arg(bin.name);
        QCOMPARE(bins, QStringList({"1 Bovenste lade", "2 Onderste lade", "4 Handinvoer",
                                    "256 Lade 5 (briefpapier)"}));
        // Printer 0 is Capture, which has no trays: an empty list, whereas an index that is no
        // printer throws.
        QVERIFY(printers.paperBins(0).isEmpty());
        QVERIFY_THROWS_EXCEPTION(EPrinter, printers.paperBins(3));

        installPrinterSystem(printers);
        printers.setCurrentIndex(2);
        // The test driver's A4 prints 770 points high at 600 dpi.
        QCOMPARE(Tkor::instance().PageLineHeight(1), 770 * 600 / 72);
        // The divisions are whole-number ones: 770 * 600 / 72 is 6416, and 6416 / 60 is 106. The
        // order of the factors matters, as 600 / 72 on its own would already be cut to 8.
        QCOMPARE(Tkor::instance().PageLineHeight(60), 770 * 600 / 72 / 60);
        // Landscape prints over the paper's width, 559 points or 4658 dots, and the next call must
        // already use it.
        printers.currentSettings().landscape = true;
        QCOMPARE(Tkor::instance().PageLineHeight(1), 559 * 600 / 72);
        printers.setCurrentIndex(0);
        QVERIFY(Tkor::instance().PageLineHeight(1) > 0);
        // Tkor is a shared instance that outlives this test, while printers is local; the source
        // is cleared so that no later call asks a destroyed object.
        Tkor::instance().setPrintableHeightSource({});
    }

    void settingsReachTheJob_data() {
        // For duplex and bin, 0 means the setting is not made at all. The four text columns are
        // what the job must show, with an empty text for an option that was not sent.
        QTest::addColumn<int>("duplex");
        QTest::addColumn<int>("bin");
        QTest::addColumn<int>("color"); // -1 unset, 0 monochrome, 1 colour
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QString>("inputSlot");
        QTest::addColumn<QString>("colorMode");
        QTest::addColumn<QString>("colorModel");
        QTest::newRow("untouched") << 0 << 0 << -1 << ""
                                   << ""
                                   << ""
                                   << "";
        // Duplex 1, 2 and 3 stand for one-sided, long edge and short edge. The bin numbers are
        // those of the bins test: 2 is sent as Lower, 4 as Manual and 256 as Tray5.
        QTest::newRow("long edge, lower tray") << 2 << 2 << -1 << "two-sided-long-edge"
                                               << "Lower"
                                               << ""
                                               << "";
        QTest::newRow("short edge, driver tray, grey") << 3 << 256 << 0 << "two-sided-short-edge"
                                                       << "Tray5"
                                                       << "monochrome"
                                                       << "Gray";
        QTest::newRow("one-sided, manual, colour") << 1 << 4 << 1 << "one-sided"
                                                   << "Manual"
                                                   << "color"
                                                   << "RGB";
    }
    void settingsReachTheJob() {
        REQUIRE_CUPSD();
        QFETCH(int, duplex);
        QFETCH(int, bin);
        QFETCH(int, color);
        CupsPrinterSystem printers;
        printers.setCurrentIndex(2);
        // The setters are skipped for unset values, so the "untouched" row shows that a job
        // carries no options nobody asked for.
        if (duplex)
            SetDuplex(printers, quint16(duplex));
        if (bin)
            SetPaperBin(printers, quint16(bin));
        if (color >= 0)
            SetColorMode(printers, color == 1);
        // printOn selects Trays again, which must not reset the settings just made.
        printOn(printers, "Trays", jobPrefix() + "Factuur");

        const QList<CapturedJob> jobs = capturedJobs(jobPrefix());
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].name, jobPrefix() + "Factuur");
        QCOMPARE(jobs[0].printer, "Trays");
        // The server may leave out the copies attribute; that counts as 1 here.
        QCOMPARE(jobs[0].attributes.value("copies", "1"), "1");
        QTEST(jobs[0].attributes.value("sides"), "sides");
        QTEST(jobs[0].attributes.value("InputSlot"), "inputSlot");
        QTEST(jobs[0].attributes.value("print-color-mode"), "colorMode");
        QTEST(jobs[0].attributes.value("ColorModel"), "colorModel");
    }

    // Settings belong to a printer and stay for every later job on it until changed again.
    void settingsStayWithTheirPrinter() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        printers.setCurrentIndex(2);
        SetPaperBin(printers, 2);
        SetColorMode(printers, false);
        printOn(printers, "Trays", jobPrefix() + "1");
        printOn(printers, "Capture", jobPrefix() + "2");
        printOn(printers, "Trays", jobPrefix() + "3");
        // Changes the bin alone. The last job must still be monochrome, which shows that one
        // setter leaves the other's value in place.
        SetPaperBin(printers, 1);
        printOn(printers, "Trays", jobPrefix() + "4");

        const QList<CapturedJob> jobs = capturedJobs(jobPrefix());
        // The jobs come back by rising id, so index 0 to 3 follows the order of the four prints.
        // Index 1 went to Capture and must carry none of the options set for Trays.
        QCOMPARE(jobs.size(), 4);
        QCOMPARE(jobs[0].attributes.value("InputSlot"), "Lower");
        QCOMPARE(jobs[1].attributes.value("InputSlot"), "");
        QCOMPARE(jobs[1].attributes.value("print-color-mode"), "");
        QCOMPARE(jobs[2].attributes.value("InputSlot"), "Lower");
        QCOMPARE(jobs[2].attributes.value("print-color-mode"), "monochrome");
        QCOMPARE(jobs[3].attributes.value("InputSlot"), "Upper");
        QCOMPARE(jobs[3].attributes.value("print-color-mode"), "monochrome");
    }

    // An empty page list means all pages. A list is followed literally: repeats are printed again
    // and nothing is sorted, so "1,4,2,4,3,4" makes six pages out of four.
    void pagesInPageListOrder_data() {
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QString>("pageList");
        QTest::addColumn<QStringList>("printed");
        QTest::newRow("all") << 3 << "" << QStringList({"Pagina 1", "Pagina 2", "Pagina 3"});
        QTest::newRow("last page after each")
            << 4 << "1,4,2,4,3,4"
            << QStringList({"Pagina 1", "Pagina 4", "Pagina 2", "Pagina 4", "Pagina 3", "Pagina 4"});
        QTest::newRow("one page") << 1 << "" << QStringList({"Pagina 1"});
    }
    void pagesInPageListOrder() {
        REQUIRE_CUPSD();
        QFETCH(int, pageCount);
        QFETCH(QString, pageList);
        CupsPrinterSystem printers;
        printOn(printers, "Capture", jobPrefix(), pageCount, pageList);
        const QList<CapturedJob> jobs = capturedJobs(jobPrefix());
        QCOMPARE(jobs.size(), 1);
        QTEST(pageTexts(jobs[0]), "printed");
    }

    // More pages than wait for the writer at once, so the layout runs ahead and waits for it.
    void pagesLaidOutWhilePrinting() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        const engine::PreparedReport report = numberedPages(80);
        // No queue name is given, so the job is found under its title, and no printer is chosen,
        // so it goes to the default one. The callback hands over one page at a time, as a running
        // layout would.
        printers.printPages(jobPrefix(), QString(), [&](engine::PageSink& pages) {
            for (const engine::PreparedPage& page : report.pages)
                pages.addPage(page);
        });
        const QList<CapturedJob> jobs = capturedJobs(jobPrefix());
        QCOMPARE(jobs.size(), 1);
        QStringList expected;
        for (int number = 1; number <= 80; ++number)
            expected << QString("Pagina %1").arg(number);
        // Comparing the whole list catches a page that was lost, doubled or overtaken while the
        // two sides waited for each other.
        QCOMPARE(pageTexts(jobs[0]), expected);
    }

    // The pages handed over before the layout failed are not sent.
    void failedLayoutSendsNoJob() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        const engine::PreparedReport report = numberedPages(3);
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 printers.printPages(jobPrefix(), QString(), [&](engine::PageSink& pages) {
                                     for (const engine::PreparedPage& page : report.pages)
                                         pages.addPage(page);
                                     // Thrown after all three pages were handed over, the latest
                                     // moment at which the layout can fail. The exception must
                                     // reach the caller and no job may be left.
                                     throw Exception("the layout failed");
                                 }));
        QCOMPARE(capturedJobs(jobPrefix()).size(), 0);
    }

    void nothingToPrintSendsNoJob() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        // Two ways to have no pages: an empty report, and a page list naming only pages that a
        // report of two does not have. Neither is an error, but neither may create a job.
        printOn(printers, "Capture", jobPrefix(), 0);
        printOn(printers, "Capture", jobPrefix(), 2, "5,7");
        QCOMPARE(capturedJobs(jobPrefix()).size(), 0);
    }

    void refusedJobIsAPrinterError() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        try {
            printOn(printers, "Closed", jobPrefix());
            QFAIL("the closed queue took the job");
        } catch (const EPrinter& e) {
            // The message has to name the queue, so that a user with several printers knows which
            // one refused.
            QVERIFY2(e.message().contains("Closed"), qPrintable(e.message()));
        }
        // The server may still list the refused job; what matters is that it does not wait to be
        // printed later. With no job listed the loop has nothing to check.
        for (const CapturedJob& job : capturedJobs(jobPrefix()))
            QVERIFY2(job.attributes.value("job-state") != "pending", "a refused job waits in the queue");
    }

    void jobTagsFitAndReadBack_data() {
        QTest::addColumn<QString>("title");
        QTest::newRow("short") << "Ordexa Factuur R0001.kvx";
        // The 200 accented letters take 400 bytes, so the title must be cut to keep name and tag
        // within 255 bytes.
        QTest::newRow("long, two-byte characters") << "Ordexa " + QString("é").repeated(200) + " R0001.kvx";
        // The title has a tag of its own with copy 1 of 2; reading back must give the real one, 2
        // of 3, from the end of the name.
        QTest::newRow("a tag in the title") << "Ordexa [1/2 0123456789abcdef] x";
    }

    void jobTagsFitAndReadBack() {
        QFETCH(QString, title);
        const CopyTag tag{newJobToken(), 2, 3};
        const QString name = taggedJobName(title, tag);
        QVERIFY(name.toUtf8().size() <= 255);
        // A cut through a two-byte character would leave a replacement character.
        QVERIFY(!name.contains(QChar::ReplacementCharacter));
        // What stands before " [2/" must be the beginning of the title, whole or cut short. The
        // tag inside the third title starts with " [1/" and is not mistaken for it.
        QVERIFY(title.startsWith(name.left(name.indexOf(" [" + QString::number(tag.copy) + '/'))));
        QCOMPARE(copyTagOf(name), tag);
        QCOMPARE(copyTagOf(title + " [2/3 XYZ]"), std::nullopt);
        QVERIFY(newJobToken() != tag.token);
    }

    // After an interruption the print system says which copies of a job it holds: one printed,
    // one still waiting, one whose submission stopped before its document (cancelled by the
    // question, as it would never print) and one cancelled by a person.
    void copiesHeldByTheirToken() {
        REQUIRE_CUPSD();
        CupsPrinterSystem printers;
        // Taken before the first job is made, so that none of the copies falls before the moment
        // asked about.
        const QDateTime since = QDateTime::currentDateTimeUtc();
        const QString token = newJobToken();
        const auto name = [&](int copy) { return taggedJobName(jobPrefix(), {token, copy, 4}); };
        printers.setCurrentIndex(0);
        engine::PrintRequest request;
        request.title = jobPrefix();
        // The queue name carries the tag while the title does not, so the copies can be found
        // again only if the job is submitted under its queue name.
        request.queueName = name(1);
        printers.print(numberedPages(1), request);
        request.queueName = taggedJobName(jobPrefix(), {newJobToken(), 2, 4}); // another job's copy
        printers.print(numberedPages(1), request);

        // One connection of its own for the steps that print() does not offer singly. Starting a
        // document, writing its data and finishing it have to go over the same connection.
        http_t* http =
            httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 30000, nullptr);
        QVERIFY(http);
        cups_option_t* hold = nullptr;
        // Held without end, copy 2 is still waiting with its document complete when the question
        // is asked, however fast the queue is.
        const int holdCount = cupsAddOption("job-hold-until", "indefinite", 0, &hold);
        const int held = cupsCreateJob(http, "Capture", name(2).toUtf8(), holdCount, hold);
        cupsFreeOptions(holdCount, hold);
        // Created without a document, as if the submission had stopped there. Copy 4 below starts
        // the same way but is cancelled here, before the question.
        const int empty = cupsCreateJob(http, "Capture", name(3).toUtf8(), 0, nullptr);
        const int cancelled = cupsCreateJob(http, "Capture", name(4).toUtf8(), 0, nullptr);
        QVERIFY(held > 0 && empty > 0 && cancelled > 0);
        QCOMPARE(cupsStartDocument(http, "Capture", held, "d", CUPS_FORMAT_TEXT, 1), HTTP_STATUS_CONTINUE);
        QCOMPARE(cupsWriteRequestData(http, "x\n", 2), HTTP_STATUS_CONTINUE);
        cupsFinishDocument(http, "Capture");
        QCOMPARE(cupsCancelJob2(http, "Capture", cancelled, 0), IPP_STATUS_OK);
        httpClose(http);
        QTest::qWait(1500); // the printed copy's attributes leave the server's memory

        // Copy 3 is left out because it has no document and copy 4 because it was cancelled. The
        // states are read after this call, since the call itself is what cancels copy 3 and it
        // must leave the held copy alone.
        QCOMPARE(printers.copiesHeld(token, since), (QSet<int>{1, 2}));
        QCOMPARE(jobState(held), IPP_JSTATE_HELD);
        QCOMPARE(jobState(empty), IPP_JSTATE_CANCELED);
        // A token that no job carries gives an empty set, not an error.
        QCOMPARE(printers.copiesHeld(newJobToken(), since), QSet<int>());
        // The held job would otherwise stay in the shared queue; the last argument also removes
        // its record.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, "Capture", held, 1);
    }

    void unreachableServerIsAPrinterError() {
        // Needs no running server, hence no REQUIRE_CUPSD: the socket path does not exist, so each
        // call has to report the failure rather than return an empty list or set.
        CupsPrinterSystem printers("/nonexistent/ordexa/cups.sock");
        try {
            printers.printerNames();
            QFAIL("printers listed without a server");
        } catch (const EPrinter& e) {
            QVERIFY2(e.message().contains("/nonexistent/ordexa/cups.sock"), qPrintable(e.message()));
        }
        QVERIFY_THROWS_EXCEPTION(EPrinter, printers.currentSettings());
        QVERIFY_THROWS_EXCEPTION(EPrinter, printers.print(numberedPages(1), {}));
        // An empty set here would read as "no copies held" and could lead to printing them twice,
        // so a server that can't be asked must throw.
        QVERIFY_THROWS_EXCEPTION(EPrinter,
                                 printers.copiesHeld(newJobToken(), QDateTime::currentDateTimeUtc()));
    }
};

// No display is needed; a QCoreApplication is enough, and jobPrefix takes the process id from it.
QTEST_GUILESS_MAIN(CupsPrintingTest)
#include "test_cupsprinting.moc"
