/*
 * Checks the window that shows a dialog page, in both directions. Values go from the page's
 * control objects into widgets when the form is built, and back into the objects when the user
 * accepts; a button's script changes the objects, after which the widgets must follow. For each
 * test init builds a fresh page with six controls, and runner() supplies a fake script engine that
 * logs its calls. Tests change the page before they construct the form, then act on the widgets
 * and inspect both sides.
 */
#include "engine/expressions/expression.h"
#include "engine/objects/dialogcontrols.h"
#include "engine/widgets/dialogpageform.h"
#include "reportfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace fixture;

class TestDialogPageForm : public QObject {
    Q_OBJECT

    std::unique_ptr<ReportPage> m_page;
    // One "owner: script" entry for each script run, in order.
    QStringList m_scripts;

    // Returns the concrete type so that callers can set further properties at once. The cast is
    // sound because the object was just made as a Control and addObject hands back the same one.
    template <typename Control> Control* add(const QString& name, QRectF place) {
        auto object = std::make_unique<Control>();
        object->setName(name);
        object->setProperty("Left", place.left());
        object->setProperty("Top", place.top());
        object->setProperty("Width", place.width());
        object->setProperty("Height", place.height());
        return static_cast<Control*>(m_page->addObject(std::move(object)));
    }

    // Stands in for the report's script engine: "Edit1.Text := x" style assignments only.
    ControlScriptRunner runner() {
        return [this](const QString& script, const QString& owner) {
            // Logged before the throw below, so a failing script leaves its entry too.
            m_scripts << owner + ": " + script;
            if (script == "fail")
                throw EExpressionError("Script line 1: fails");
            // The script text is not parsed: whatever it says, the second control gets this fixed
            // text. Edit1 must therefore stay second in init.
            m_page->objects()[1]->setProperty("Text", "door script");
        };
    }

private Q_SLOTS:
    void init() {
        m_page = std::make_unique<ReportPage>(ReportPage::Kind::Dialog);
        m_scripts.clear();
        m_page->setProperty("Caption", "Gegevens");
        m_page->setProperty("Width", 240.0);
        m_page->setProperty("Height", 120.0);
        // The order matters, as tests reach the controls by index: Label1 0, Edit1 1, Check1 2,
        // Combo1 3, Ok 4, Fill 5.
        add<LabelControl>("Label1", {8, 8, 60, 16})->setProperty("Caption", "Naam");
        add<EditControl>("Edit1", {70, 8, 150, 20})->setProperty("Text", "begin");
        add<CheckBoxControl>("Check1", {70, 32, 150, 18})->setProperty("Caption", "Met details");
        auto* combo = add<ComboBoxControl>("Combo1", {70, 54, 150, 20});
        combo->setProperty("Items", "Noord\nZuid");
        combo->setProperty("Text", "Zuid");
        auto* ok = add<ButtonControl>("Ok", {70, 84, 70, 24});
        ok->setProperty("Caption", "OK");
        // The modal result makes this button close the dialog. Fill has none, so clicking it runs
        // its script and leaves the dialog open.
        ok->setProperty("ModalResult", "OK");
        auto* fill = add<ButtonControl>("Fill", {150, 84, 70, 24});
        fill->setProperty("Caption", "Vul");
        fill->setProperty("OnClick", "Edit1.Text := 'door script'");
    }

    void showsControlsFilledFromProperties() {
        DialogPageForm form(*m_page, runner());
        QCOMPARE(form.windowTitle(), "Gegevens");
        // Asked for in lower case on purpose: control names are found without regard to case.
        QCOMPARE(static_cast<QLineEdit*>(form.widgetFor("edit1"))->text(), "begin");
        QCOMPARE(static_cast<QComboBox*>(form.widgetFor("Combo1"))->currentText(), "Zuid");
        QCOMPARE(static_cast<QCheckBox*>(form.widgetFor("Check1"))->text(), "Met details");
        // Control places are in points, 72 to the inch. At 96 dots per inch the factor is 4/3, so
        // the width of 150 becomes 200 pixels.
        const double pixels = form.logicalDpiX() / 72.0;
        QCOMPARE(form.widgetFor("Edit1")->geometry(),
                 QRectF(70 * pixels, 8 * pixels, 150 * pixels, 20 * pixels).toRect());
    }

    void acceptingStoresWhatWasEntered() {
        DialogPageForm form(*m_page, runner());
        // Shown first, because a simulated mouse click needs a widget that is on screen.
        form.show();
        static_cast<QLineEdit*>(form.widgetFor("Edit1"))->setText("Jansen");
        static_cast<QCheckBox*>(form.widgetFor("Check1"))->setChecked(true);
        // Index 0 is "Noord", the first line of Items; the page started with "Zuid".
        static_cast<QComboBox*>(form.widgetFor("Combo1"))->setCurrentIndex(0);
        QTest::mouseClick(form.widgetFor("Ok"), Qt::LeftButton);
        QCOMPARE(form.result(), int(QDialog::Accepted));
        // Read from the page and not from the widgets: report expressions see the control objects.
        QCOMPARE(m_page->objects()[1]->property("Text").toString(), "Jansen");
        QVERIFY(m_page->objects()[2]->property("Checked").toBool());
        QCOMPARE(m_page->objects()[3]->property("Text").toString(), "Noord");
    }

    void buttonScriptChangesShowAtOnce() {
        DialogPageForm form(*m_page, runner());
        form.show();
        QTest::mouseClick(form.widgetFor("Fill"), Qt::LeftButton);
        QCOMPARE(m_scripts, QStringList{"Fill: Edit1.Text := 'door script'"});
        // The script changed only the property, so this text proves that the form reloaded its
        // widgets after the script.
        QCOMPARE(static_cast<QLineEdit*>(form.widgetFor("Edit1"))->text(), "door script");
        QVERIFY(form.isVisible());
    }

    void failingScriptKeepsDialogOpen() {
        auto* ok = static_cast<ButtonControl*>(m_page->objects()[4].get());
        // Ok would also close the dialog through its modal result; the error has to stop that
        // step.
        ok->setProperty("OnClick", "fail");
        DialogPageForm form(*m_page, runner());
        form.show();
        QTest::mouseClick(form.widgetFor("Ok"), Qt::LeftButton);
        QVERIFY(form.isVisible());
        // Rejected is also the result of a dialog that has not been closed, so the visibility
        // check above is the one that shows it stayed open.
        QCOMPARE(form.result(), int(QDialog::Rejected));
    }

    void closingCancelsAndKeepsValues() {
        DialogPageForm form(*m_page, runner());
        form.show();
        // Until the user accepts, typed text lives in the widget alone, so rejecting has nothing
        // to undo on the page.
        static_cast<QLineEdit*>(form.widgetFor("Edit1"))->setText("weg");
        form.reject();
        QCOMPARE(m_page->objects()[1]->property("Text").toString(), "begin");
    }

    // Without a button of its own, a page would leave the user no way to accept.
    void pageWithoutOkButtonGetsOne() {
        ReportPage page(ReportPage::Kind::Dialog);
        DialogPageForm form(page, runner());
        QVERIFY(form.findChild<QPushButton*>());
    }
};

// Widgets need a full QApplication, which QTEST_MAIN creates when the widgets module is in use.
QTEST_MAIN(TestDialogPageForm)
#include "test_dialogpageform.moc"
