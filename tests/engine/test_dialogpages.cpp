/*
 * Checks how dialog pages take part in preparing a report: PrepareReport passes each page with
 * controls to the installed runner, and the control values then serve expressions such as
 * [Edit1.Text]. ScriptedUser plays the runner; without one, the stored values count as accepted.
 * The runner is installed by a free function and not per report, so tests set it themselves and
 * cleanup takes it away again.
 */
#include "engine/model/layoutfile.h"
#include "engine/objects/dialogcontrols.h"
#include "engine/objects/dialogpages.h"
#include "reportfixture.h"

#include <QTest>

using namespace fixture;

namespace {

// Answers the dialog as a user would: types into the edit, clicks the button.
class ScriptedUser : public DialogPageRunner {
public:
    int shown = 0;
    // False plays a user who cancels.
    bool accept = true;
    bool show(ReportPage& page, const ControlScriptRunner& runScript) override {
        ++shown;
        for (const auto& object : page.objects())
            if (object->name() == "Edit1")
                object->setProperty("Text", "getypt");
        // A second loop, so that all typing is done before the first button script runs, wherever
        // the buttons stand on the page.
        for (const auto& object : page.objects())
            if (auto* button = dynamic_cast<ButtonControl*>(object.get()))
                runScript(button->clickScript(), button->name());
        return accept;
    }
};

template <typename Control> Control* control(ReportPage* page, const QString& name) {
    auto object = std::make_unique<Control>();
    object->setName(name);
    return static_cast<Control*>(page->addObject(std::move(object)));
}

} // namespace

class TestDialogPages : public QObject {
    Q_OBJECT

    Report m_report;
    ScriptedUser m_user;

private Q_SLOTS:
    void init() {
        m_report.Clear();
        // Resets the count and the answer but keeps the address, which is what setDialogPageRunner
        // is given.
        m_user = {};
        auto* dialog = m_report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Dialog));
        dialog->setName("Dialog1");
        control<EditControl>(dialog, "Edit1")->setProperty("Text", "standaard");
        control<CheckBoxControl>(dialog, "Check1")->setProperty("Checked", true);
        auto* combo = control<ComboBoxControl>(dialog, "Combo1");
        combo->setProperty("Items", "Noord\nZuid");
        combo->setProperty("Text", "Zuid");
        control<ButtonControl>(dialog, "Button1")->setProperty("OnClick", "Combo1.Text := 'Noord'");
        Band* title = band(reportPage(m_report), BandType::ReportTitle, 20);
        // One line with a text, a Boolean and a chosen item, so a single comparison covers three
        // kinds of control.
        memo(title, "[Edit1.Text]/[Check1.Checked]/[Combo1.Text]");
    }

    // Runs after a failed test as well, so the next one does not meet a runner it did not ask for.
    void cleanup() { setDialogPageRunner(nullptr); }

    void headlessRunAcceptsStoredValues() {
        m_report.PrepareReport();
        QCOMPARE(allTexts(m_report.prepared()), QStringList{"standaard/True/Zuid"});
    }

    void userInputAndButtonScriptsReachExpressions() {
        setDialogPageRunner(&m_user);
        m_report.PrepareReport();
        QCOMPARE(m_user.shown, 1);
        QCOMPARE(allTexts(m_report.prepared()), QStringList{"getypt/True/Noord"});
    }

    // What the user answered lasts: the second pass and the next build (the next copy) see it.
    void answersLastForTheSecondPassAndTheNextBuild() {
        // The total is unknown until the pages have been laid out once, so this footer forces a
        // second pass. The report page was added last and is therefore back().
        memo(band(m_report.pages().back().get(), BandType::PageFooter, 20), "[TOTALPAGES]");
        setDialogPageRunner(&m_user);
        m_report.PrepareReport();
        // The second build runs without a user, so the answers it prints can only be those kept
        // from the first.
        setDialogPageRunner(nullptr);
        m_report.PrepareReport();
        // One showing for the first build with its two passes, and none for the second build.
        QCOMPARE(m_user.shown, 1);
        QCOMPARE(allTexts(m_report.prepared()), QStringList({"getypt/True/Noord", "1"}));
    }

    void cancelStopsTheReport() {
        setDialogPageRunner(&m_user);
        // Accepted, so that there is one prepared page which the cancelled run could lose.
        m_report.PrepareReport();
        m_user.accept = false;
        // Cancelling surfaces as an EAbort exception and not as an entry in the error list.
        QVERIFY_THROWS_EXCEPTION(EAbort, m_report.PrepareReport());
        // The pages prepared before stay as they were.
        QCOMPARE(m_report.PreparedPageCount(), 1);
    }

    void pageWithoutControlsIsNotShown() {
        // Drops the pages from init, whose dialog has controls and would be shown.
        m_report.Clear();
        auto* dialog = m_report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Dialog));
        dialog->setName("Data");
        band(reportPage(m_report), BandType::ReportTitle, 20);
        setDialogPageRunner(&m_user);
        m_report.PrepareReport();
        QCOMPARE(m_user.shown, 0);
    }

    void controlsSurviveTheLayoutFile() {
        Report loaded;
        // Written from one report and read into another, so what is checked below can only have
        // come through the layout data.
        layoutfile::read(loaded, layoutfile::write(m_report), "test");
        const auto& objects = loaded.pages()[0]->objects();
        QCOMPARE(objects.size(), size_t(4));
        // The class name shows that reading made the right type again, which the cast on the next
        // line depends on.
        QCOMPARE(objects[2]->className(), "ComboBoxControl");
        QCOMPARE(static_cast<ComboBoxControl*>(objects[2].get())->items(), QStringList({"Noord", "Zuid"}));
        // The quotes inside the script must come back unchanged.
        QCOMPARE(objects[3]->property("OnClick").toString(), "Combo1.Text := 'Noord'");
    }
};

QTEST_GUILESS_MAIN(TestDialogPages)
#include "test_dialogpages.moc"
