/*
 * Checks the wording of a dialog built directly, then calls AskDuplicate for both states of the
 * check box and three ways of closing. That call blocks until the dialog is gone, so a timer set
 * beforehand has to operate it from within.
 */
#include "render/widgets/duplicaatdialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace ordexa::render;

// The duplicate question: its texts, and the answer whichever way the person closes it.
class TestDuplicaatDialog : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void texts() {
        TfrmDuplicaat dialog;
        QCOMPARE(dialog.windowTitle(), QString("Duplicaat"));
        QCOMPARE(dialog.cbDuplicaat->text(), QString("Duplicaat Vermelden ?"));
        QVERIFY(!dialog.cbDuplicaat->isChecked());
        QCOMPARE(dialog.findChild<QPushButton*>()->text(), QString("OK"));
    }

    void answerIsTheCheckBoxHoweverClosed_data() {
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("closeBy");
        for (const bool check : {false, true})
            for (const char* way : {"ok", "escape", "close"})
                QTest::addRow("%s %s", check ? "checked" : "clear", way) << check << QString(way);
    }

    void answerIsTheCheckBoxHoweverClosed() {
        QFETCH(bool, check);
        QFETCH(QString, closeBy);
        // The timer fires once an event loop runs, here the dialog's own inside AskDuplicate. The
        // captured references stay valid because this method is still waiting in that call.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmDuplicaat*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // The box is set before closing, so escape and close must also hand back a ticked box
            // and not count as a refusal.
            dialog->cbDuplicaat->setChecked(check);
            if (closeBy == "ok")
                dialog->findChild<QPushButton*>()->click();
            else if (closeBy == "escape")
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        });
        QCOMPARE(AskDuplicate(), check);
    }
};

QTEST_MAIN(TestDuplicaatDialog)
#include "test_duplicaatdialog.moc"
