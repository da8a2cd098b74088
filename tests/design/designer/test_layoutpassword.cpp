/*
 * Checks who gets past the password of a layout and in what order the designer's entries do their
 * work. DesignerEntries receives a report, an object that answers the access-code questions, and a
 * function that takes the place of the designer window; here that function counts or logs its
 * calls, so a test can tell whether and when designing started. The table writes a layout with one
 * variable per row and opens it through EditLayoutFile. The remaining tests cover files that
 * cannot be read and the entry for a new layout, which asks nothing.
 */
#include "design/designercore/designerentries.h"
#include "design/designercore/layoutpassword.h"
#include "designerfixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace designerfixture;

namespace {

// Types a code into the access-code dialog and notes what was shown.
class ScriptedQuestions : public AccessCodeQuestions {
public:
    // Has to be set before the entry is called, as the question returns at once with whatever
    // stands here.
    QString typed;
    // Questions and refusals share one list, so comparing it also checks their order and that
    // nothing was asked twice.
    QStringList shown;
    QString askAccessCode(const QString& line1, const QString& line2) override {
        shown << line1 << line2;
        return typed;
    }
    // The refusal arrives without a text, so the dialog's wording is noted here by hand.
    void accessCodeRefused() override { shown << "Toegangskode is ongeldig"; }
};

} // namespace

// The layout password guards "/E"; the entries keep the import poll out while the designer is open.
class TestLayoutPassword : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // The expression column holds the variable's value as it stands in the layout, quotes
    // included; the typed column is what the user enters. The last two columns say whether a
    // question is expected and whether the designer opens.
    void passwordTable_data() {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("right code") << "Password"
                                    << "'geheim'"
                                    << "geheim" << true << true;
        // The variable's name is matched in any letter case, as this row and the next show; the
        // code itself is not, see "other letter case".
        QTest::newRow("upper-case name") << "PASSWORD"
                                         << "'geheim'"
                                         << "geheim" << true << true;
        QTest::newRow("lower-case name") << "password"
                                         << "'geheim'"
                                         << "geheim" << true << true;
        QTest::newRow("wrong code") << "password"
                                    << "'geheim'"
                                    << "fout" << true << false;
        QTest::newRow("other letter case") << "Password"
                                           << "'geheim'"
                                           << "Geheim" << true << false;
        // Blanks inside the quotes belong to the code: neither the stored value nor the typed text
        // is trimmed.
        QTest::newRow("spaces typed too") << "Password"
                                          << "' geheim '"
                                          << " geheim " << true << true;
        QTest::newRow("spaces left out") << "Password"
                                         << "' geheim '"
                                         << "geheim" << true << false;
        // An empty value is still a password: the question is asked, and just an empty answer
        // passes.
        QTest::newRow("empty value, empty field") << "Password"
                                                  << "''"
                                                  << "" << true << true;
        QTest::newRow("empty value, something typed") << "Password"
                                                      << "''"
                                                      << "x" << true << false;
        // The close box hands back what was typed so far: nothing.
        QTest::newRow("closed with an empty field") << "Password"
                                                    << "'geheim'"
                                                    << "" << true << false;
        QTest::newRow("number") << "Password"
                                << "1234"
                                << "1234" << true << true;
        // The code is the value as written, not what it evaluates to.
        QTest::newRow("leading zeros") << "Password"
                                       << "0042"
                                       << "0042" << true << true;
        QTest::newRow("leading zeros, number typed") << "Password"
                                                     << "0042"
                                                     << "42" << true << false;
        // Evaluated, 12-34 would be -22; the code has to be the five characters as written, so
        // this row passes and the next is refused.
        QTest::newRow("a difference") << "Password"
                                      << "12-34"
                                      << "12-34" << true << true;
        QTest::newRow("a difference, result typed") << "Password"
                                                    << "12-34"
                                                    << "-22" << true << false;
        QTest::newRow("decimals") << "Password"
                                  << "1.50"
                                  << "1.50" << true << true;
        QTest::newRow("decimals, number typed") << "Password"
                                                << "1.50"
                                                << "1.5" << true << false;
        // Without quotes even blanks are taken as written: three blanks are the code, and an empty
        // answer does not match them.
        QTest::newRow("spaces only") << "Password"
                                     << "   "
                                     << "   " << true << true;
        QTest::newRow("spaces only, nothing typed") << "Password"
                                                    << "   "
                                                    << "" << true << false;
        // A single quoted text is the one form that is unwrapped: the outer quotes go and a
        // doubled quote becomes one, so 'it''s' is opened with it's.
        QTest::newRow("doubled quote") << "Password"
                                       << "'it''s'"
                                       << "it's" << true << true;
        // Starts and ends with a quote but is not one quoted text, so it is neither joined to abcd
        // nor stripped; the next row shows that the whole expression is the code.
        QTest::newRow("two texts joined") << "Password"
                                          << "'ab' + 'cd'"
                                          << "abcd" << true << false;
        QTest::newRow("two texts joined, as written") << "Password"
                                                      << "'ab' + 'cd'"
                                                      << "'ab' + 'cd'" << true << true;
        // Not a valid expression, yet still usable as a code. The euro sign also has to survive
        // being written to the layout file and read back.
        QTest::newRow("no expression") << "Password"
                                       << "geheim!€"
                                       << "geheim!€" << true << true;
        // With no password variable the designer opens straight away and the list of texts shown
        // stays empty.
        QTest::newRow("no variable") << ""
                                     << ""
                                     << "" << false << true;
    }

    void passwordTable() {
        QFETCH(QString, variable);
        QFETCH(QString, expression);
        QFETCH(QString, typed);
        QFETCH(bool, asked);
        QFETCH(bool, allowed);
        // The rows share one path; each writes the file anew before opening it.
        const QString path = m_dir.filePath("beschermd.kvf");
        writeLayoutWithVariable(path, variable, expression);
        ScriptedQuestions questions;
        questions.typed = typed;
        int designed = 0;
        Report report;
        // Stands in for the designer window. A QCOMPARE that fails in here returns from the lambda
        // alone, so the counter stays at 0 and the row fails on the count as well.
        DesignerEntries entries(report, questions, [&](Report& designedReport) {
            QCOMPARE(&designedReport, &report);
            QCOMPARE(designedReport.FileName(), path);
            ++designed;
        });
        // Called with setBusy and startPolling left unassigned, so this entry has to work without
        // them.
        entries.EditLayoutFile(path);
        QCOMPARE(designed, allowed ? 1 : 0);
        // Built in the order the user would see it: the two lines of the question, then the
        // refusal. Comparing the whole list also catches a text too many.
        QStringList expected;
        if (asked)
            expected << "Dit Rapport is beschermd."
                     << "U heeft een toegangskode nodig om wijzigingen aan te brengen";
        if (!allowed)
            expected << "Toegangskode is ongeldig";
        QCOMPARE(questions.shown, expected);
        // A refused layout is cleared from memory; its file stays as it was.
        QCOMPARE(report.pages().empty(), !allowed);
        // Refusal empties the report in memory; the file on disk must not go with it.
        QVERIFY(QFileInfo::exists(path));
    }

    // A missing file leaves the (empty) report without a file name; a damaged one leaves as the
    // engine's error before anything is shown.
    void missingAndDamagedFiles() {
        ScriptedQuestions questions;
        Report report;
        int designed = 0;
        DesignerEntries entries(report, questions, [&](Report& designedReport) {
            // By the time the designer is called, a missing file must have left neither pages nor
            // a name behind.
            QVERIFY(designedReport.pages().empty());
            QVERIFY(designedReport.FileName().isEmpty());
            ++designed;
        });
        // A file that is not there is no error for this entry: the designer still opens, on an
        // empty report.
        entries.EditLayoutFile(m_dir.filePath("weg.kvf"));
        QCOMPARE(designed, 1);
        const QString damaged = m_dir.filePath("kapot.kvf");
        // Cut off in the middle of a tag, so it cannot be read as XML at all.
        writeFile(damaged, "<layout version=\"1\"><page");
        QVERIFY_THROWS_EXCEPTION(ELayoutError, entries.EditLayoutFile(damaged));
        // Still 1 from the missing file: the error left the entry before the designer was reached.
        QCOMPARE(designed, 1);
        QVERIFY(questions.shown.isEmpty());
    }

    // The new-layout entry: busy while designing, the report cleared (and untitled, so a save
    // never overwrites the layout of the last job), polling afterwards; no code is asked.
    void newLayoutKeepsThePollOut() {
        ScriptedQuestions questions;
        Report report;
        const QString path = m_dir.filePath("laatste.kvf");
        // The layout is guarded on purpose; were the entry to ask for a code, the list of shown
        // texts would not stay empty.
        writeLayoutWithVariable(path, "Password", "'geheim'");
        // Gives the report pages and a file name first, since on a new report the clearing could
        // not be seen.
        report.LoadFromFile(path);
        QStringList events;
        // Notes the report's state at the moment of the call, which proves that it was cleared
        // before designing and not after.
        DesignerEntries entries(report, questions, [&](Report& designed) {
            events << QString("design %1 pages, file '%2'")
                          .arg(designed.pages().size())
                          .arg(designed.FileName());
        });
        // Both hooks are plain members and have to be assigned before the entry is called. They
        // write to the same list as the designer function, so one comparison settles the order.
        entries.setBusy = [&](bool busy) { events << (busy ? "busy" : "idle"); };
        entries.startPolling = [&] { events << "poll"; };
        entries.DesignNewLayout();
        // Polling has to come last, after the busy state has ended; started earlier, an import
        // could run while the layout is still being designed.
        QCOMPARE(events, QStringList({"busy", "design 0 pages, file ''", "idle", "poll"}));
        QVERIFY(questions.shown.isEmpty());
    }
};

// No GUI application is needed, as both the questions and the designer are replaced by objects of
// the test.
QTEST_GUILESS_MAIN(TestLayoutPassword)
#include "test_layoutpassword.moc"
