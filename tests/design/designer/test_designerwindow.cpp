/*
 * Drives a whole designer window with simulated mouse, keys, tabs and menu commands, and checks
 * the layout, the undo stack, the saved files and the text of exported PDFs. The tests build a
 * Designer fixture, which bundles a report, a window and scripted dialogs: answers are put into
 * the dialogs before the command that asks for them, and what was shown or reported is read back
 * afterwards. Pointers to pages, bands and objects are borrowed from the report, so they are
 * fetched again after steps that replace the layout. PDF checks run from the prepared report
 * through a file and the external pdftotext program back to one line of text.
 */
#include "design/designer/datatree.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/expressiondialog.h"
#include "design/designer/layoutcheckpanel.h"
#include "design/designer/objectinspector.h"
#include "design/designer/structuretree.h"
#include "designerwindowfixture.h"
#include "engine/model/layoutfile.h"
#include "engine/output/pdfexport.h"
#include "engine/widgets/previewwindow.h"
#include "runtime/dataobjects/kvncomponents.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace designerfixture;

namespace {

// Gives the text of a PDF file as one line. Line breaks and runs of spaces become single spaces,
// so a test can compare words in reading order without knowing how the page was laid out.
QString pdfText(const QString& pdf) {
    QProcess process;
    // The "-" makes pdftotext write to standard output instead of a text file beside the PDF. If
    // the program cannot be started, the output is empty, so checks that expect words fail instead
    // of passing unnoticed.
    process.start("pdftotext", {pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// The designer with the mouse and the keys, as a layout designer uses it.
class TestDesignerWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Held as a member so that it lives through the whole run, from before the first test that
    // inserts a TfrKVNDatabase, TfrKVNQuery or TfrKVNFile by its class name.
    const dataobjects::TfrKVNComponents m_dataObjects;

    // A prepared report's text, through a PDF file.
    QString pdfTextOf(Report& report) {
        // The folder is shared by the tests and goes with the test object. This name is reused at
        // each call, so the text must be read before the next export overwrites the file, as
        // happens here. The report must have been prepared already: nothing here prepares it.
        const QString pdf = m_dir.filePath("preview.pdf");
        exportPdf(report.prepared(), pdf, {});
        return pdfText(pdf);
    }
    // The text of the designer's preview.
    QString previewedText(Designer& designer) {
        QString text;
        // The callback receives the copy that the preview shows, at the moment the dialog would
        // open. trigger() runs the command before it returns, so the text is filled in by then; if
        // no preview comes, it stays empty and the caller's comparison fails.
        designer.dialogs.onPreview = [&](Report& copy) { text = pdfTextOf(copy); };
        designer.window->command("preview")->trigger();
        return text;
    }

private Q_SLOTS:
    // A value typed or chosen in the inspector, the focus still in its field, then a click on
    // another page's tab: the value goes to the component it was meant for, and the designer
    // goes on (it used to end with "DialogPage1 has no property DataSet" and all work lost).
    void pendingEditGoesWithItsSelection_data() {
        // Two independent choices give four rows: which component is edited (a band on the report
        // page or a query on the dialog page), and whether the value is typed without Return or
        // picked from the list. The tab clicked is that of the page the edited component is not
        // on.
        QTest::addColumn<bool>("onBand");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("band's DataSet typed, dialog page's tab") << true << false;
        QTest::newRow("band's DataSet chosen, dialog page's tab") << true << true;
        QTest::newRow("query's Database typed, report page's tab") << false << false;
        QTest::newRow("query's Database chosen, report page's tab") << false << true;
    }
    void pendingEditGoesWithItsSelection() {
        QFETCH(bool, onBand);
        QFETCH(bool, chosen);
        Designer designer;
        LayoutDocument& document = designer.window->document();
        ReportPage* page = designer.report.pages().front().get();
        // The band and the query are both made in each row, whichever is edited: the band's
        // DataSet needs the query's data set to choose from, and the query's Database needs the
        // database object inserted below.
        Band* data = document.insertBand(*page, BandType::MasterData);
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        document.insertObject({dialog, nullptr}, "TfrKVNDatabase", QRectF(0, 0, 30, 30));
        ReportObject* query = document.insertObject({dialog, nullptr}, "TfrKVNQuery", QRectF(40, 0, 30, 30));
        // The cast gives both branches a common type; Band* and ReportObject* alone do not convert
        // to each other in a conditional expression.
        ReportComponent* edited = onBand ? static_cast<ReportComponent*>(data) : query;
        const QString property = onBand ? "DataSet" : "Database";
        const QString value = onBand ? "_ADOQuery1" : "Database1";
        designer.window->select({edited});
        // The field is a combo box with a line edit, so a value can be typed as well as picked.
        // The cast gives null when the inspector has no such field or one of another kind, and the
        // next check stops the test there.
        auto* field = qobject_cast<QComboBox*>(designer.window->inspector().fieldOf(property));
        QVERIFY(field && field->isEditable());
        QTest::mouseClick(field->lineEdit(), Qt::LeftButton);
        QVERIFY(field->lineEdit()->hasFocus());
        if (chosen) {
            const int index = field->findText(value);
            // The value must be found, and not as the first entry: a new component's property is
            // empty, so choosing index 0 might not show a change.
            QVERIFY(index > 0);
            // setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice made
            // by the user, so the signal is emitted by hand to stand for the click in the list.
            field->setCurrentIndex(index);
            Q_EMIT field->activated(index);
        } else {
            // No Return follows: the text is still pending in the line edit when the tab is
            // clicked, which is the situation under test.
            QTest::keyClicks(field->lineEdit(), value);
        }

        // Tab 0 is the report page and tab 1 the dialog page. For the band the click leads to the
        // dialog page, for the query to the report page, so the page arrived at is not the one
        // holding the edited component.
        designer.clickTab(onBand ? 1 : 0);
        QCOMPARE(designer.canvas().page(), onBand ? dialog : page);
        QCOMPARE(edited->property(property).toString(), value);
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join('\n')));
        // After the change of page the page itself is selected, and the inspector has no field for
        // the edited property any more. A value written late would therefore land on a component
        // that lacks it.
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({designer.canvas().page()}));
        QVERIFY(!designer.window->inspector().fieldOf(property));
        // One step, for the component it was meant for.
        designer.window->command("undo")->trigger();
        QCOMPARE(edited->property(property).toString(), "");
    }

    // Unsaved work is copied every minute; a designer that ends without closing leaves it for the
    // next one, which offers it: opened, it is the layout as it was, under its own name, unsaved.
    void recoveryCopyAfterACrash() {
        QTemporaryDir folder;
        const QString layout = m_dir.filePath("herstel.kvf");
        writeLayoutWithVariable(layout, "BTW", "21");
        // On the heap so that it can be ended before the test does. The Designer gets a bare
        // pointer to it, so it must outlive the block below.
        auto crashed = std::make_unique<RecoveryCopies>(folder.path());
        {
            Designer designer(crashed.get());
            QVERIFY(designer.window->openLayout(layout));
            // The inserted band is the unsaved work: it is in the recovery copy but not in the
            // file on disk, which is how the checks further down tell the two apart.
            designer.window->command("insert-PageHeader")->trigger();
            designer.window->writeRecoveryCopy();
            // The designer's process ends here without closing: its copy stays behind.
            designer.window.reset();
        }
        // The first owner of the folder must be gone before the second one looks into it, or the
        // copy would not count as left behind.
        crashed.reset();

        RecoveryCopies next(folder.path());
        QCOMPARE(next.orphans().size(), qsizetype(1));
        {
            Designer designer(&next);
            // Keep is tried first: the copy stays an orphan and can be offered again, which the
            // second call with Open relies on.
            designer.dialogs.recoverAnswer = DesignerDialogs::RecoverAnswer::Keep;
            designer.window->offerRecovery();
            QCOMPARE(designer.dialogs.shown, QStringList({"recover herstel.kvf"}));
            QCOMPARE(next.orphans().size(), qsizetype(1));
            designer.dialogs.recoverAnswer = DesignerDialogs::RecoverAnswer::Open;
            designer.window->offerRecovery();
            // The report takes the original path, not that of the copy, so a plain Ctrl+S writes
            // back to the user's own file. It counts as modified because that file does not have
            // the recovered band yet.
            QCOMPARE(designer.report.FileName(), layout);
            QVERIFY(designer.window->isWindowModified());
            QCOMPARE(designer.report.pages().front()->bands().size(), size_t(1));
            QCOMPARE(designer.report.dictionary().Get("BTW"), "21");
            // Once opened, the copy is no longer offered as an orphan, even before the layout is
            // saved.
            QVERIFY(next.orphans().isEmpty());
            // Saved, the copy has done its work.
            designer.key(Qt::Key_S, Qt::ControlModifier);
            QVERIFY(!designer.window->isWindowModified());
            QVERIFY(QDir(folder.path()).entryList({"*.kvf"}).isEmpty());
        }
        Report saved;
        // Reading the file with a separate Report shows that the save reached the original path
        // with the recovered page header in it.
        QVERIFY(saved.LoadFromFile(layout));
        QCOMPARE(saved.pages().front()->bands().front()->type(), BandType::PageHeader);
    }

    // Closed as the user closes it, nothing is left to recover, whatever the answer about saving.
    void noRecoveryCopyAfterAClose() {
        QTemporaryDir folder;
        RecoveryCopies copies(folder.path());
        {
            Designer designer(&copies);
            designer.window->command("insert-PageHeader")->trigger();
            designer.window->writeRecoveryCopy();
            // Shows that there was a copy to remove; without this the empty folder after the block
            // would prove nothing.
            QCOMPARE(QDir(folder.path()).entryList({"*.kvf"}).size(), qsizetype(1));
        }
        // The Designer has gone with its block while the RecoveryCopies object still lives. In the
        // test above the window was destroyed beforehand, and there the copy stayed.
        QVERIFY(QDir(folder.path()).entryList({"*.kvf"}).isEmpty());
        RecoveryCopies next(folder.path());
        QVERIFY(next.orphans().isEmpty());
    }

    // From an empty report to a printed PDF: bands, three memos, a move, a resize, an alignment,
    // two undos and a redo, saved and loaded again.
    void buildALayoutFromNothing() {
        Designer designer;
        DesignCanvas& canvas = designer.canvas();
        ReportPage* page = designer.report.pages().front().get();
        QCOMPARE(designer.window->pageTabs().tabText(0), "Page1");

        designer.window->command("insert-ReportTitle")->trigger();
        designer.window->command("insert-MasterData")->trigger();
        QCOMPARE(page->bands().size(), size_t(2));
        Band* title = page->bands()[0].get();
        Band* data = page->bands()[1].get();
        QCOMPARE(title->type(), BandType::ReportTitle);

        // The data band prints once: its data set is a count of records, typed into the inspector.
        canvas.setSelection({data});
        // DataSet is a combo box that also takes free text. The old text is selected first so that
        // the typed 1 replaces it, and Return commits the value.
        auto* dataSet = qobject_cast<QComboBox*>(designer.window->inspector().fieldOf("DataSet"));
        QVERIFY(dataSet);
        QTest::mouseClick(dataSet->lineEdit(), Qt::LeftButton);
        dataSet->lineEdit()->selectAll();
        QTest::keyClicks(dataSet->lineEdit(), "1");
        QTest::keyClick(dataSet->lineEdit(), Qt::Key_Return);
        QCOMPARE(data->dataSet(), "1");

        // Three memos: a click places one at its default size, a drag draws one; all on the grid.
        const double grid = 2 * 72 / 25.4;
        // The tool is good for one placement: after the click it is empty again, so the button is
        // pressed anew for each of the three memos. One grid step is 2 mm, 2 * 72 / 25.4 = 5.669
        // points.
        designer.clickCommand("tool-Memo");
        QCOMPARE(canvas.tool(), "Memo");
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, designer.at(title, {4 * grid, 2 * grid}));
        QCOMPARE(canvas.tool(), "");
        designer.clickCommand("tool-Memo");
        // Positions are given in points from the band's corner and turned into canvas pixels by
        // at(). From 0 to 26 by 3 steps gives a memo of 147.40 by 17.01 points, as the rounded
        // rectangle below expects.
        designer.drag(designer.at(data, {0, 0}), designer.at(data, {26 * grid, 3 * grid}));
        designer.clickCommand("tool-Memo");
        designer.drag(designer.at(data, {35 * grid, 0}), designer.at(data, {53 * grid, 2 * grid}));
        // Names are handed out in order of placement, so Memo1 is the clicked one in the title
        // band and Memo2 and Memo3 are the drawn ones in the data band.
        ReportObject* heading = designer.object("Memo1");
        ReportObject* description = designer.object("Memo2");
        ReportObject* amount = designer.object("Memo3");
        QVERIFY(heading && description && amount);
        QCOMPARE(title->objects().front().get(), heading);
        QCOMPARE(heading->rect(), QRectF(roundedPoints(4 * grid), roundedPoints(2 * grid), 100, 20));
        QCOMPARE(description->rect(), QRectF(0, 0, roundedPoints(26 * grid), roundedPoints(3 * grid)));

        // Texts by double click.
        designer.dialogs.texts << "Factuur"
                               << "Omschrijving"
                               << "Bedrag";
        // The order of the loop must match that of the queued texts: each double click opens the
        // text editor, which takes the next answer.
        for (ReportObject* memo : {heading, description, amount})
            QTest::mouseDClick(&canvas, Qt::LeftButton, {}, designer.centreOf(memo));
        QCOMPARE(amount->property("Text").toString(), "Bedrag");
        QCOMPARE(designer.dialogs.shown.filter("edit Memo").size(), 3);

        // Move the amount right by about 40 points; resize the description by its right handle.
        const QRectF amountBefore = amount->rect();
        // A distance in points becomes pixels through the canvas scale. The memo starts at step 35
        // and moves 7 steps, so its left edge must come to step 42: 42 * 5.669 = 238.11 points.
        // The size has to stay as it was, or the drag was taken for a resize.
        designer.drag(designer.centreOf(amount),
                      designer.centreOf(amount) + QPoint(qRound(7 * grid * canvas.scale()), 2));
        const QRectF amountMoved = amount->rect();
        QCOMPARE(amountMoved.left(), roundedPoints(42 * grid));
        QCOMPARE(amountMoved.size(), amountBefore.size());
        // The memo must be selected before its handle can be dragged; otherwise a drag that starts
        // on its edge has no handle to grab.
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, designer.centreOf(description));
        // objectRect() is in canvas pixels, so the middle of its right side is where the mouse
        // takes the handle. Pulled 5 steps to the left, the width goes from 26 steps to 21, 119.06
        // points, while the corner and the height stay.
        const QRectF onScreen = canvas.canvasLayout().objectRect(*description);
        const QPoint rightHandle(qRound(onScreen.right()), qRound(onScreen.center().y()));
        designer.drag(rightHandle, rightHandle - QPoint(qRound(5 * grid * canvas.scale()), 0));
        const QRectF descriptionResized = description->rect();
        QCOMPARE(descriptionResized, QRectF(0, 0, roundedPoints(21 * grid), roundedPoints(3 * grid)));

        // Align the two data memos to the first one's bottom: it is the reference.
        designer.dialogs.texts.clear();
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, designer.centreOf(description));
        // Shift adds to the selection and the order of clicking is kept, which makes the
        // description the reference. The two differ in height, 3 steps against 2, so the alignment
        // has something to do.
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::ShiftModifier, designer.centreOf(amount));
        QCOMPARE(canvas.selectedObjects(), QList<ReportObject*>({description, amount}));
        designer.clickCommand("align-bottom");
        QCOMPARE(amount->rect().bottom(), description->rect().bottom());

        // Undo the alignment and the resize, redo the resize.
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        // The second undo takes back the resize, the first having taken back the alignment. The
        // earlier move stays, so the amount is where it was dropped and the description has its 26
        // steps again.
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(amount->rect(), amountMoved);
        QCOMPARE(description->rect().width(), roundedPoints(26 * grid));
        // One redo brings back the resize but not the alignment, so the amount keeps its moved
        // rectangle. The saved file is compared with this state later.
        designer.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(description->rect(), descriptionResized);
        QCOMPARE(amount->rect(), amountMoved);
        QVERIFY(designer.window->isWindowModified());

        // Save, load again, print.
        const QString path = m_dir.filePath("gebouwd.kvf");
        // The layout has no name yet, so Ctrl+S asks for one; the answer has to be ready before
        // the key is pressed.
        designer.dialogs.saveFile = path;
        designer.key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!designer.window->isWindowModified());
        QCOMPARE(designer.report.FileName(), path);
        QCOMPARE(designer.recent.files(), QStringList({path}));
        QVERIFY(designer.window->windowTitle().startsWith("gebouwd.kvf"));

        // A fresh Report without a designer: what it finds can come only from the file.
        Report reloaded;
        QVERIFY(reloaded.LoadFromFile(path));
        QCOMPARE(static_cast<ReportObject*>(reloaded.findComponent("Memo2"))->rect(), descriptionResized);
        QCOMPARE(static_cast<ReportObject*>(reloaded.findComponent("Memo3"))->rect(), amountMoved);
        reloaded.PrepareReport();
        QVERIFY2(reloaded.errors().isEmpty(), qPrintable(reloaded.errors().join('\n')));
        const QString pdf = m_dir.filePath("gebouwd.pdf");
        exportPdf(reloaded.prepared(), pdf, {});
        const QString text = pdfText(pdf);
        for (const char* expected : {"Factuur", "Omschrijving", "Bedrag"})
            QVERIFY2(text.contains(expected), qPrintable(text));
    }

    // Arrows move by a grid step (Ctrl: a point), Shift resizes, Tab steps through the objects,
    // Delete removes; each is one undo step.
    void keyboard() {
        // The band and the two memos are inserted through the document, so they are on the undo
        // stack too and count in the total at the end.
        Designer designer;
        ReportPage* page = designer.report.pages().front().get();
        Band* data = designer.window->document().insertBand(*page, BandType::MasterData);
        ReportObject* first =
            designer.window->document().insertObject({page, data}, "Memo", QRectF(10, 2, 50, 10));
        ReportObject* second =
            designer.window->document().insertObject({page, data}, "Memo", QRectF(80, 2, 50, 10));
        // One grid step is 5.67 points. The left edge goes from 10 to 15.67 with the arrow and
        // back to 14.67 with Ctrl, which moves it by one point. Shift+Down takes the height from
        // 10 to 15.67.
        const double step = 2 * 72 / 25.4;
        designer.canvas().setSelection({first});
        designer.canvas().setFocus();
        designer.key(Qt::Key_Right);
        QCOMPARE(first->rect().left(), roundedPoints(10 + step));
        designer.key(Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(first->rect().left(), roundedPoints(9 + step));
        designer.key(Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(first->rect().height(), roundedPoints(10 + step));
        designer.key(Qt::Key_Tab);
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({second}));
        // With two objects in the band the second Tab wraps round to the first, so that is the one
        // Delete removes.
        designer.key(Qt::Key_Tab);
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({first}));
        designer.key(Qt::Key_Delete);
        QCOMPARE(data->objects().size(), size_t(1));
        // Seven steps: three insertions, then the arrow, the Ctrl+arrow, the Shift+arrow and the
        // deletion. The key strokes are not merged with one another, and Tab adds nothing because
        // it changes the selection, not the layout.
        QCOMPARE(designer.window->document().undoStack().count(), 7);
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(data->objects().size(), size_t(2));
    }

    // The clipboard holds layout XML: objects travel to another designer window; text that is no
    // layout gives a clear error and changes nothing.
    void clipboardBetweenWindows() {
        Designer source;
        ReportPage* page = source.report.pages().front().get();
        Band* data = source.window->document().insertBand(*page, BandType::MasterData);
        ReportObject* memo =
            source.window->document().insertObject({page, data}, "Memo", QRectF(10, 2, 50, 10));
        source.window->document().setProperties({{memo, "Text", "Gekopieerd"}});
        source.canvas().setSelection({memo});
        source.window->command("copy")->trigger();
        QVERIFY(QApplication::clipboard()->text().contains("Gekopieerd"));

        // A second window with a report of its own. The memo reaches it through the system
        // clipboard, and the selected band tells the paste where to put it; that it is of another
        // type than the source band does not matter.
        Designer target;
        ReportPage* targetPage = target.report.pages().front().get();
        Band* summary = target.window->document().insertBand(*targetPage, BandType::ReportSummary);
        target.canvas().setSelection({summary});
        target.window->command("paste")->trigger();
        QCOMPARE(summary->objects().size(), size_t(1));
        QCOMPARE(summary->objects().front()->property("Text").toString(), "Gekopieerd");

        // The duplicate goes into the same band and takes the next free name, since a layout
        // already has Memo1. The cut after it brings the band back to one object.
        source.window->command("duplicate")->trigger();
        QCOMPARE(data->objects().size(), size_t(2));
        QCOMPARE(data->objects().back()->name(), "Memo2");
        source.window->command("cut")->trigger();
        QCOMPARE(data->objects().size(), size_t(1));

        // XML that breaks off in the middle of a tag. The step count is taken before the paste and
        // compared after it, so even a change that was made and undone by a new step would show.
        QApplication::clipboard()->setText("<layout version=\"1\"><page");
        const int steps = target.window->document().undoStack().count();
        target.window->command("paste")->trigger();
        QCOMPARE(target.window->document().undoStack().count(), steps);
        QCOMPARE(target.dialogs.errors.size(), 1);
        QVERIFY2(target.dialogs.errors.front().contains("clipboard"),
                 qPrintable(target.dialogs.errors.front()));
    }

    // Closing, New or Open with unsaved changes asks first; Cancel keeps everything.
    void unsavedChangesAreAskedFor() {
        Designer designer;
        ReportPage* page = designer.report.pages().front().get();
        designer.window->document().insertBand(*page, BandType::PageHeader);
        designer.dialogs.saveAnswer = ScriptedDialogs::SaveAnswer::Cancel;
        // close() returns false when the window refuses the close event, which is how Cancel shows
        // here. newLayout() reports the refusal in the same way, and the band is still there.
        QVERIFY(!designer.window->close());
        QVERIFY(designer.window->isVisible());
        QVERIFY(!designer.window->newLayout());
        QCOMPARE(page->bands().size(), size_t(1));
        // One question for close() and one for newLayout(); the layout goes by the name Untitled
        // as long as it has no file.
        QCOMPARE(designer.dialogs.shown.filter("save changes to Untitled").size(), 2);
        // Save, then the untitled layout asks for its name first.
        designer.dialogs.saveAnswer = ScriptedDialogs::SaveAnswer::Save;
        designer.dialogs.saveFile = m_dir.filePath("bewaard.kvf");
        QVERIFY(designer.window->newLayout());
        QVERIFY(QFileInfo::exists(designer.dialogs.saveFile));
        // The page is fetched anew from the report: the pointer taken at the start belongs to the
        // layout that has just been replaced.
        QVERIFY(designer.report.pages().front()->bands().empty());
        QVERIFY(designer.report.FileName().isEmpty());
    }

    // The preview works on a copy: whatever the report does to it, the layout stays; problems
    // are listed.
    void previewOnACopy() {
        Designer designer;
        ReportPage* page = designer.report.pages().front().get();
        Band* data = designer.window->document().insertBand(*page, BandType::MasterData);
        // A count of 1 as data set makes the band print one row, so the picture in it is reached
        // when the report is prepared.
        designer.window->document().setProperties({{data, "DataSet", "1"}});
        ReportObject* picture =
            designer.window->document().insertObject({page, data}, "Picture", QRectF(0, 0, 50, 10));
        // These bytes are no image, so preparing the report has a problem to list.
        designer.window->document().setProperties({{picture, "Picture", QByteArray("kapot")}});
        // The whole layout is compared as the XML it would be saved as. The callback renames the
        // page it is handed, so if that were the designer's own page, the two texts would differ.
        const QByteArray before = layoutfile::write(designer.report);
        designer.dialogs.onPreview = [](Report& copy) { copy.pages().front()->setName("Veranderd"); };
        designer.window->command("preview")->trigger();
        QCOMPARE(designer.dialogs.shown.filter("report errors").size(), 1);
        QVERIFY2(designer.dialogs.errors.join(' ').contains("picture"),
                 qPrintable(designer.dialogs.errors.join(' ')));
        // The preview comes last, after the list of errors: a problem in the report is shown but
        // does not keep the preview from opening.
        QCOMPARE(designer.dialogs.shown.last(), "preview of 1 pages");
        QCOMPARE(layoutfile::write(designer.report), before);
    }

    // The designer shows the bands in the order they print, and the paper follows it: the title
    // above the page header on the first page, even in a layout that lists the header first.
    void bandsShowInTheOrderTheyPrint() {
        const QString path = m_dir.filePath("volgorde.kvf");
        writeFile(path, R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <page class="ReportPage" name="Page1">
    <band type="PageFooter" name="Voet" Height="20"><object class="Memo" name="M4" Width="200" Height="16" Text="Voet"/></band>
    <band type="PageHeader" name="Kop" Height="20"><object class="Memo" name="M1" Width="200" Height="16" Text="Paginakop"/></band>
    <band type="MasterData" name="Data" Height="20" DataSet="2"><object class="Memo" name="M3" Width="200" Height="16" Text="Regel"/></band>
    <band type="ReportTitle" name="Titel" Height="30"><object class="Memo" name="M2" Width="200" Height="16" Text="Rapporttitel"/></band>
  </page>
</layout>
)");
        // The file lists the footer, the header, the data and the title, in that order. The canvas
        // must show title, header, data, footer instead, and the names collected from its strips
        // are compared with that.
        Designer designer;
        QVERIFY(designer.window->openLayout(path));
        QStringList shown;
        const CanvasLayout layout = designer.canvas().canvasLayout();
        for (const CanvasLayout::Strip& strip : layout.strips())
            shown << strip.band->name();
        QCOMPARE(shown, QStringList({"Titel", "Kop", "Data", "Voet"}));
        // The PDF must follow the same order. The data band's count of 2 prints its memo twice,
        // hence the word that is repeated at the end.
        const QString text = previewedText(designer);
        QVERIFY2(text.startsWith("Rapporttitel Paginakop Regel Regel"), qPrintable(text));
    }

    // A memo drawn near a band's bottom grows the band rather than hang out of it, in the same
    // step of Undo. One left hanging out anyway (the band made smaller) is listed by the layout
    // check (F7); a double click on the finding selects it.
    void objectsStayInTheirBand() {
        Designer designer;
        designer.window->command("insert-MasterData")->trigger();
        Band* data = designer.report.pages().front()->bands().front().get();
        QCOMPARE(data->height(), 22.68);
        const double grid = 2 * 72 / 25.4;
        designer.clickCommand("tool-Memo");
        // The drag goes from step 3 to step 6.5, from 17.01 to 36.85 points down, while the band
        // is 22.68 high, so the lower edge falls well outside it.
        designer.drag(designer.at(data, {0, 3 * grid}), designer.at(data, {20 * grid, 6.5 * grid}));
        ReportObject* memo = designer.object("Memo1");
        QVERIFY(memo);
        QVERIFY2(memo->rect().bottom() > 22.68, qPrintable(QString::number(memo->rect().bottom())));
        QCOMPARE(data->height(), roundedPoints(memo->rect().bottom()));
        // One undo must take back both effects, the new memo and the growth of the band. If they
        // were two steps, one of the next two checks would fail.
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(data->height(), 22.68);
        QVERIFY(data->objects().empty());
        designer.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        // Looked up again by name: after undo and redo the old pointer is not relied on to be the
        // same object.
        memo = designer.object("Memo1");
        // Moved down by the keys: the band follows.
        designer.canvas().setSelection({memo});
        designer.key(Qt::Key_Down);
        QCOMPARE(data->height(), roundedPoints(memo->rect().bottom()));
        // Made taller, by the keys and by its bottom handle.
        const double before = data->height();
        // Growing by the keys is compared with the height kept just before, then with the memo's
        // bottom edge, so the band must have followed exactly and not merely grown.
        designer.key(Qt::Key_Down, Qt::ShiftModifier);
        QVERIFY(data->height() > before);
        QCOMPARE(data->height(), roundedPoints(memo->rect().bottom()));
        const QRectF shown = designer.canvas().canvasLayout().objectRect(*memo);
        const QPoint handle(int(shown.center().x()), int(shown.bottom()));
        // The drag is 40 pixels, not a number of grid steps, so the first check asks for more than
        // 10 points of growth, and the exact one compares the band with the memo.
        designer.drag(handle, handle + QPoint(0, 40));
        QVERIFY2(memo->rect().bottom() > before + 10, qPrintable(QString::number(memo->rect().bottom())));
        QCOMPARE(data->height(), roundedPoints(memo->rect().bottom()));

        // Setting the band's own height does not bring the memo back in, and the band does not
        // grow back by itself. That makes the overhang the layout check has to report.
        designer.window->document().setProperties({{data, "Height", 22.68}});
        designer.key(Qt::Key_F7);
        LayoutCheckPanel& check = designer.window->layoutCheck();
        QVERIFY(check.isVisible());
        QTreeWidget& list = check.list();
        // Errors first; the note on the default font (Arial, printed as its twin) after them.
        QCOMPARE(check.findings().front().severity, LayoutFinding::Severity::Error);
        QCOMPARE(list.topLevelItem(0)->text(0), "Memo1");
        QVERIFY(list.topLevelItem(0)->text(1).startsWith("reaches out of its band MasterData1"));
        // The band is selected first, so the double click has a selection to change; otherwise the
        // memo could have been selected already.
        designer.canvas().setSelection({data});
        Q_EMIT list.itemDoubleClicked(list.topLevelItem(0), 0);
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({memo}));
        // Mended, the finding goes.
        const auto errors = [&] {
            // The findings are read afresh at each call, so the same lambda serves before and
            // after the repair.
            return std::count_if(check.findings().cbegin(), check.findings().cend(),
                                 [](const LayoutFinding& finding) {
                                     return finding.severity == LayoutFinding::Severity::Error;
                                 });
        };
        QCOMPARE(errors(), 1);
        designer.window->document().setProperties({{memo, "Top", 0.0}});
        // Polls for a few seconds while events are handled, because the findings need not be up to
        // date at the moment the property changes.
        QTRY_COMPARE(errors(), 0);
    }

    // A right click acts on what lies under the mouse, not on what was selected before: on empty
    // band space it selects the band, whose menu deletes it or inserts a child band.
    void contextMenuActsOnWhatIsUnderTheMouse() {
        Designer designer;
        LayoutDocument& document = designer.window->document();
        ReportPage* page = designer.report.pages().front().get();
        Band* header = document.insertBand(*page, BandType::PageHeader);
        Band* data = document.insertBand(*page, BandType::MasterData);
        ReportObject* memo = document.insertObject({page, header}, "Memo", QRectF(0, 0, 50, 12));
        designer.canvas().setSelection({memo});
        // Sends the event straight to the canvas with its local and its global position.
        // sendEvent() returns when the menu has been handled, so the offered commands and the
        // result can be checked on the next line.
        const auto rightClick = [&](QPoint at) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, designer.canvas().mapToGlobal(at));
            QApplication::sendEvent(&designer.canvas(), &event);
        };

        designer.dialogs.choose = "delete";
        // The memo in the header is still selected when the click falls on empty space in the data
        // band. Delete must take the data band and leave the memo; the pointer to the deleted band
        // is not used after this.
        rightClick(designer.at(data, {200, 10}));
        // A band's menu has no cut, while the menu for the memo further down does.
        QCOMPARE(designer.dialogs.offered, QStringList({"insert-child", "paste", "delete", "properties"}));
        QCOMPARE(page->bands().size(), size_t(1));
        QCOMPARE(header->objects().size(), size_t(1));

        designer.dialogs.choose = "insert-child";
        rightClick(designer.at(header, {200, 10}));
        QCOMPARE(page->bands().size(), size_t(2));
        // The child band comes directly after its header, and the header refers to it by name, not
        // by position.
        Band* child = page->bands()[1].get();
        QCOMPARE(child->type(), BandType::Child);
        QCOMPARE(header->childBand(), child->name());
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({child}));

        // With nothing to choose, the menu is offered and left again, so the next two clicks show
        // their effect on the selection and the offered commands alone.
        designer.dialogs.choose.clear();
        rightClick(designer.centreOf(memo));
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({memo}));
        QVERIFY(designer.dialogs.offered.contains("cut") && designer.dialogs.offered.contains("delete"));
        // Two pixels from the canvas corner lies no band, so the click counts for the page and
        // brings the page commands.
        rightClick(QPoint(2, 2));
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({page}));
        QCOMPARE(designer.dialogs.offered, QStringList({"paste", "page-setup", "rename-page", "properties"}));
    }

    // Lengths typed in millimetres are kept to a hundredth of a point (130 mm used to be stored
    // as 368.503937007874); a folder that may not be written is named in the message; the preview
    // is titled with the layout's name, which its Save proposes.
    void savingAndPreviewNames() {
        Designer designer;
        ReportPage* page = designer.report.pages().front().get();
        Band* data = designer.window->document().insertBand(*page, BandType::MasterData);
        ReportObject* memo =
            designer.window->document().insertObject({page, data}, "Memo", QRectF(0, 0, 50, 12));
        designer.window->select({memo});
        auto* left = qobject_cast<QDoubleSpinBox*>(designer.window->inspector().fieldOf("Left"));
        QVERIFY(left);
        // A spin box keeps its text in a line edit of its own, which has to be found as a child to
        // type into it like a user. Selecting the old text first makes the digits replace it.
        auto* typed = left->findChild<QLineEdit*>();
        typed->selectAll();
        QTest::keyClicks(typed, "130");
        QTest::keyClick(typed, Qt::Key_Return);
        // 130 mm is 130 * 72 / 25.4 = 368.5039 points, kept as 368.5.
        QCOMPARE(memo->property("Left").toDouble(), 368.5);

        // On Linux no ordinary file can be made in /proc, whoever runs the test, so the save is
        // certain to fail. saveAs() must return false and leave one message naming the folder.
        designer.dialogs.saveFile = "/proc/Lijst.kvf";
        QVERIFY(!designer.window->saveAs());
        QCOMPARE(designer.dialogs.errors.size(), qsizetype(1));
        QVERIFY2(designer.dialogs.errors.front().contains("The folder \"/proc\" cannot be written to"),
                 qPrintable(designer.dialogs.errors.front()));
        QString title;
        // The callback stays in place for the second preview, which writes its title into the same
        // string. Before the layout has a file that is Untitled, afterwards the file's name
        // without its extension.
        designer.dialogs.onPreview = [&](Report& copy) { title = copy.Title(); };
        designer.window->command("preview")->trigger();
        QCOMPARE(title, "Untitled");
        designer.dialogs.saveFile = m_dir.filePath("Lijst.kvf");
        QVERIFY(designer.window->saveAs());
        QVERIFY(readFile(designer.dialogs.saveFile).contains("Left=\"368.5\""));
        // Read again, it is the 130 mm typed.
        QVERIFY(designer.window->openLayout(designer.dialogs.saveFile));
        // Opening the file has replaced the objects, so the memo is found again by name. Its 368.5
        // points are 129.9986 mm, which still shows as 130.00 with two decimals.
        designer.window->select({designer.object("Memo1")});
        QCOMPARE(qobject_cast<QDoubleSpinBox*>(designer.window->inspector().fieldOf("Left"))->text(),
                 "130.00 mm");
        designer.window->command("preview")->trigger();
        QCOMPARE(title, "Lijst");
        QCOMPARE(PreviewWindow::captionFor(title), "Preview - Lijst");
    }

    // The habits of a good designer: Save As on Ctrl+Shift+S, preview on F5, zoom with Ctrl+= and
    // Ctrl+wheel, a fit that follows the paper (landscape), distribution, the structure tree, the
    // unit and the grid remembered, and a hint where data comes from.
    void keysAndView() {
        // Declared outside the block so that it outlives the first designer; the second one gets
        // the same object and must start with what the first one left in it.
        DesignerPreferences preferences;
        {
            Designer designer(nullptr, &preferences);
            DesignerWindow& window = *designer.window;
            QCOMPARE(window.command("save-as")->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
            designer.key(Qt::Key_F5);
            QCOMPARE(designer.dialogs.shown.last(), "preview of 1 pages");
            // The keys and the wheel go along the same scale of zoom steps: Ctrl+= to 1.5, one
            // notch of the wheel to 2, Ctrl+minus back to 1.5.
            designer.key(Qt::Key_Equal, Qt::ControlModifier);
            QCOMPARE(designer.canvas().zoom(), 1.5);
            // An angle of 120 is one notch of an ordinary mouse wheel, away from the user. The
            // Ctrl modifier in the event makes it a zoom rather than a scroll.
            QWheelEvent wheel(QPointF(50, 50), designer.canvas().mapToGlobal(QPointF(50, 50)), {}, {0, 120},
                              Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(&designer.canvas(), &wheel);
            QCOMPARE(designer.canvas().zoom(), 2.0);
            designer.key(Qt::Key_Minus, Qt::ControlModifier);
            QCOMPARE(designer.canvas().zoom(), 1.5);

            window.zoomToFit(DesignerWindow::Fit::PageWidth);
            const double portrait = designer.canvas().zoom();
            // Starts from the page's present setup and changes one field, so the scripted answer
            // of the dialog turns the paper and leaves the rest alone. The A4 width goes from
            // 595.28 to 841.89 points, so a fit to the width must shrink to about 0.71 of what it
            // was, below the 0.8 tested.
            PageSetup setup = pageSetupOf(*designer.report.pages().front());
            setup.landscape = true;
            designer.dialogs.setup = setup;
            window.command("page-setup")->trigger();
            QVERIFY2(designer.canvas().zoom() < portrait * 0.8,
                     qPrintable(QString::number(designer.canvas().zoom())));
            QCOMPARE(window.zoomBox().currentText(), "Page width");
            window.zoomToFit(DesignerWindow::Fit::WholePage);
            QCOMPARE(window.zoomBox().currentText(), "Whole page");

            ReportPage* page = designer.report.pages().front().get();
            Band* data = window.document().insertBand(*page, BandType::MasterData);
            QList<ReportComponent*> memos;
            for (double left : {0.0, 10.0, 100.0})
                memos << window.document().insertObject({page, data}, "Memo", QRectF(left, 0, 20, 10));
            designer.canvas().setSelection(memos);
            // The outer memos stay and the gaps become equal. Three memos of 20 wide between 0 and
            // 120 leave 60 points for two gaps of 30, so the middle one starts at 20 + 30 = 50.
            window.command("distribute-horizontally")->trigger();
            QCOMPARE(static_cast<ReportObject*>(memos[1])->rect().left(), 50.0);
            window.document().setProperties({{memos[1], "Top", 30.0}, {memos[2], "Top", 40.0}});
            // The same downwards: tops of 0, 30 and 40 with heights of 10 span 50 points, which
            // leaves two gaps of 10 and puts the middle one at 20.
            window.command("distribute-vertically")->trigger();
            QCOMPARE(static_cast<ReportObject*>(memos[1])->rect().top(), 20.0);

            QTreeWidgetItem* item = window.structure().itemFor(memos[2]);
            QVERIFY(item);
            QCOMPARE(item->parent()->text(0), data->name());
            // The signal stands for a click in the tree, which must select the object on the
            // canvas too.
            Q_EMIT window.structure().itemClicked(item, 0);
            QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({memos[2]}));

            // With no data source in the layout the dictionary shows one placeholder whose child
            // rows tell what to do; the second of them is the first numbered instruction.
            const QList<QTreeWidgetItem*> hint =
                window.dictionary().tree().findItems("(none yet)", Qt::MatchRecursive);
            QCOMPARE(hint.size(), qsizetype(1));
            QCOMPARE(hint.front()->child(1)->text(0), "1. Page ▸ Add dialog page");
            window.command("unit-cm")->trigger();
            // Triggering the command flips it: snapping was on, so the next designer must start
            // with it off, in its settings as well as in the check mark of the command.
            window.command("snap")->trigger();
            designer.dialogs.gridSize = 5.0;
            window.command("grid-size")->trigger();
        }
        Designer again(nullptr, &preferences);
        QCOMPARE(again.window->settings().unit, LengthUnit::Centimetre);
        QCOMPARE(again.window->settings().gridMillimetres, 5.0);
        QVERIFY(!again.window->settings().snapToGrid);
        QVERIFY(!again.window->command("snap")->isChecked());
    }

    // A new user's road to a grouped customer list, from an empty layout to the PDF, every click,
    // key, drag and answer counted as a step (a menu command is two: the menu and its item; a
    // band from Insert ▸ Band three).
    void groupedListFromScratch() {
        Designer designer;
        DesignerWindow& window = *designer.window;
        DesignCanvas& canvas = designer.canvas();
        int steps = 0;
        // The action is triggered directly, so the clicks a user would need are counted, not made.
        // The default of 2 stands for a menu and its item; callers pass 3 where a submenu or a
        // file dialog comes on top.
        const auto menu = [&](const QString& command, int clicks = 2) {
            window.command(command)->trigger();
            steps += clicks;
        };
        const auto click = [&](QPoint at, Qt::KeyboardModifiers modifiers = {}) {
            QTest::mouseClick(&canvas, Qt::LeftButton, modifiers, at);
            ++steps;
        };
        // Plays a drag from the dictionary without the drag loop, which would wait for a real
        // mouse: the tree's model packs the item, then the canvas gets the enter event and the
        // drop. It counts as one step.
        const auto drop = [&](const DataItem& item, QPoint at) {
            DataTree& tree = window.dictionary().tree();
            QTreeWidgetItem* source = tree.itemFor(item);
            QVERIFY2(source, qPrintable(item.name));
            // The caller owns what mimeData() returns, and both events hold a bare pointer to it,
            // so it must live until the drop has been handled.
            std::unique_ptr<QMimeData> drag(tree.model()->mimeData({tree.indexFromItem(source)}));
            QDragEnterEvent enter(at, Qt::CopyAction, drag.get(), Qt::LeftButton, {});
            QApplication::sendEvent(&canvas, &enter);
            QDropEvent dropped(QPointF(at), Qt::CopyAction, drag.get(), Qt::LeftButton, {});
            QApplication::sendEvent(&canvas, &dropped);
            ++steps;
        };
        // Places a memo with one click and fills in its text. The new memo is found through the
        // selection, since placing it leaves it selected. One call counts five steps: the tool,
        // the click and the three after the double click.
        const auto text = [&](Band* band, QPointF at, const QString& content) {
            designer.clickCommand("tool-Memo");
            ++steps;
            click(designer.at(band, at));
            auto* memo = static_cast<ReportObject*>(canvas.selection().front());
            // The answer is queued first, because the double click opens the editor and takes it
            // before it returns.
            designer.dialogs.texts << content;
            QTest::mouseDClick(&canvas, Qt::LeftButton, {}, designer.centreOf(memo));
            steps += 3; // the double click, the typing, OK
            return memo;
        };
        const auto field = [](const QString& name) {
            return DataItem{DataItem::Kind::Field, "_ADOFileTable1", name};
        };

        // The data: a file object on a dialog page, and a job to design with.
        menu("add-dialog");
        // The position is given without a band, because a dialog page has none.
        designer.clickCommand("tool-TfrKVNFile");
        ++steps;
        click(designer.at(nullptr, {20, 20}));
        // Reading the job, it brings the variable through which a run hands it the job.
        QCOMPARE(designer.report.dictionary().Get("DataSource"), "''");
        designer.dialogs.jobFile = ORDEXA_SOURCE_DIR "/examples/groepen/omzet.kvx";
        menu("sample-job", 3); // and the file dialog
        // Back to the report page: the bands and the fields have to go there and not on the dialog
        // page with the file object.
        designer.clickTab(0);
        ++steps;
        ReportPage* page = canvas.page();
        // Dropping a whole data set on the empty page makes the data band, already bound to it.
        // That is why MasterData is absent from the list of bands inserted next and is still found
        // below.
        drop({DataItem::Kind::Dataset, "_ADOFileTable1", "_ADOFileTable1"}, QPoint(200, 200));
        for (const char* type :
             {"ReportTitle", "PageHeader", "GroupHeader", "GroupFooter", "ReportSummary", "PageFooter"})
            menu(QString("insert-") + type, 3);
        // Gives the first band of a type, or null when the page has none. The types used here
        // occur once each on this page.
        const auto band = [&](BandType type) {
            for (const auto& each : page->bands())
                if (each->type() == type)
                    return each.get();
            return static_cast<Band*>(nullptr);
        };
        Band* data = band(BandType::MasterData);
        Band* group = band(BandType::GroupHeader);
        QVERIFY(data && group);
        QCOMPARE(data->dataSet(), "_ADOFileTable1");

        // The group: its condition from the expression editor (the field, OK).
        click(canvas.canvasLayout().stripOf({page, group})->caption.center().toPoint());
        designer.dialogs.texts << "[_ADOFileTable1.\"Regio\"]";
        window.inspector().fieldOf("Condition")->findChild<QToolButton*>("open")->click();
        // The three steps are the button, the field and OK.
        steps += 3;
        QCOMPARE(group->condition(), "[_ADOFileTable1.\"Regio\"]");

        // Fields dragged onto their bands, texts typed.
        drop(field("Regio"), designer.at(group, {0, 2}));
        // The horizontal places 0 and 300 make two columns. The headings, the subtotal and the
        // total use the same places, so they stand in line with the fields on the paper.
        drop(field("Klant"), designer.at(data, {0, 2}));
        drop(field("Omzet"), designer.at(data, {300, 2}));
        // The last object in the band is the amount, as it was dropped last; another drop before
        // this line would make it a different memo.
        ReportObject* amount = data->objects().back().get();
        ReportObject* title = text(band(BandType::ReportTitle), {0, 4}, "Omzet per regio");
        text(band(BandType::PageHeader), {0, 2}, "Klant");
        text(band(BandType::PageHeader), {300, 2}, "Omzet");
        ReportObject* subtotal =
            text(band(BandType::GroupFooter), {300, 2}, "[SUM([_ADOFileTable1.\"Omzet\"])]");
        ReportObject* total =
            text(band(BandType::ReportSummary), {300, 2}, "[SUM([_ADOFileTable1.\"Omzet\"])]");
        text(band(BandType::PageFooter), {0, 2}, "Pagina [PAGE#] van [TOTALPAGES]");

        // The title larger and bold: the font dialog (size, Bold, OK).
        click(designer.centreOf(title));
        designer.dialogs.font = FontSpec{"Arial", 16, true, false, false, false};
        window.inspector().fieldOf("Font.Name")->findChild<QToolButton*>("open")->click();
        // Four steps: the button, the size, Bold and OK.
        steps += 4;
        // The three amounts at once: a format from the list, aligned right.
        click(designer.centreOf(amount));
        click(designer.centreOf(subtotal), Qt::ShiftModifier);
        click(designer.centreOf(total), Qt::ShiftModifier);
        // With the three memos selected the inspector edits them together, so one choice per
        // property serves for all of them. The total, clicked last, is the one checked afterwards.
        auto* format = qobject_cast<QComboBox*>(window.inspector().fieldOf("DisplayFormat"));
        // The format is found by the stored value and not by the text in the list, which may read
        // differently.
        const int money = format->findData("#,##0.00");
        format->setCurrentIndex(money);
        Q_EMIT format->activated(money);
        auto* alignment = qobject_cast<QComboBox*>(window.inspector().fieldOf("Alignment"));
        alignment->setCurrentIndex(alignment->findText("Right"));
        Q_EMIT alignment->activated(alignment->currentIndex());
        steps += 4;
        QCOMPARE(total->property("Alignment").toString(), "Right");

        // Checked, seen, saved.
        designer.key(Qt::Key_F7);
        ++steps;
        const auto& findings = window.layoutCheck().findings();
        // Notes are allowed, anything more severe is not. The message must allow for an empty
        // list, because front() may not be called on one.
        QVERIFY2(std::none_of(findings.cbegin(), findings.cend(),
                              [](const LayoutFinding& finding) {
                                  return finding.severity != LayoutFinding::Severity::Note;
                              }),
                 qPrintable(findings.isEmpty() ? QString() : findings.front().text()));
        QString printed;
        designer.dialogs.onPreview = [&](Report& copy) { printed = pdfTextOf(copy); };
        designer.key(Qt::Key_F5);
        ++steps;
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join('\n')));
        // In order: the title, the two column headings, the first group and its first row, with
        // the amount in the chosen format of two decimals.
        QVERIFY2(printed.startsWith("Omzet per regio Klant Omzet Drenthe Meijer A 215.55"),
                 qPrintable(printed.left(300)));
        QVERIFY2(printed.contains("Pagina 1 van"), qPrintable(printed.left(300)));
        designer.dialogs.saveFile = m_dir.filePath("Omzet.kvf");
        designer.key(Qt::Key_S, Qt::ControlModifier);
        steps += 3; // the keys, the name, OK
        QVERIFY(QFileInfo::exists(designer.dialogs.saveFile));
        qInfo("A grouped list from scratch: %d steps", steps);
        // Counted through the code: 9 steps up to the dropped data set, 18 for six bands, 4 for
        // the condition, 3 for the fields, 30 for six texts, 5 for the title's font, 7 for the
        // amounts and 5 to check, preview and save, 81 together. The limit leaves some room but
        // fails when the road grows much longer.
        QVERIFY(steps < 100);
    }

    // Goes through the limits of the zoom, the commands that come and go with the kind of page,
    // and the life of a dialog page from adding to deleting.
    void zoomAndPages() {
        Designer designer;
        designer.window->setZoom(2);
        QCOMPARE(designer.canvas().zoom(), 2.0);
        QCOMPARE(designer.window->zoomBox().currentText(), "200 %");
        designer.window->command("zoom-in")->trigger();
        QCOMPARE(designer.canvas().zoom(), 3.0);
        // Asked for 9, the canvas stops at 4, its upper limit.
        designer.window->setZoom(9);
        QCOMPARE(designer.canvas().zoom(), 4.0);
        designer.window->zoomToPageWidth();
        QCOMPARE(designer.window->zoomBox().currentText(), "Page width");

        // The mouse's place on a page says nothing once another page shows.
        QSignalSpy place(&designer.canvas(), &DesignCanvas::mousePositionChanged);
        // The band gives the mouse something to be over: the text sent with the signal starts with
        // the name of the band under it.
        Band* band = designer.window->document().insertBand(*designer.canvas().page(), BandType::PageHeader);
        QTest::mouseMove(&designer.canvas(), designer.at(band, {20, 5}));
        QVERIFY(!place.isEmpty() && place.last().front().toString().startsWith(band->name()));
        designer.window->command("add-dialog")->trigger();
        // Adding the page also shows it, and the last signal must carry an empty text, so the
        // place on the former page does not linger.
        QCOMPARE(place.last().front().toString(), "");
        QCOMPARE(designer.window->pageTabs().count(), 2);
        QCOMPARE(designer.canvas().page()->kind(), ReportPage::Kind::Dialog);
        // The commands follow the kind of the page: the query tool shows on a dialog page and the
        // memo tool does not. Deleting that page brings the memo tool back.
        QVERIFY(designer.window->command("tool-TfrKVNQuery")->isVisible());
        QVERIFY(!designer.window->command("tool-Memo")->isVisible());
        designer.dialogs.name = "Vragen";
        designer.window->command("rename-page")->trigger();
        QCOMPARE(designer.window->pageTabs().tabText(1), "Vragen");
        designer.window->command("delete-page")->trigger();
        QCOMPARE(designer.window->pageTabs().count(), 1);
        QVERIFY(designer.window->command("tool-Memo")->isVisible());

        PageSetup setup = pageSetupOf(*designer.report.pages().front());
        setup.landscape = true;
        designer.dialogs.setup = setup;
        designer.window->command("page-setup")->trigger();
        // A4 turned: the width and height of 595.28 by 841.89 points change places.
        QCOMPARE(designer.report.pages().front()->paperSize(), QSizeF(841.89, 595.28));
        // One page is left by now, so the command must refuse, with a message and without removing
        // anything.
        designer.window->command("delete-page")->trigger();
        QCOMPARE(designer.dialogs.errors, QStringList({"A layout keeps at least one page"}));
    }

    // A field of a file object reading the invoice job, dragged from the dictionary onto a data
    // band: a memo bound to it, which prints every row.
    void fieldDraggedOntoADataBand() {
        Designer designer;
        LayoutDocument& document = designer.window->document();
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        ReportObject* file = document.insertObject({dialog, nullptr}, "TfrKVNFile", QRectF(0, 0, 30, 30));
        document.setProperties(
            {{file, "TableName", ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx"}, {file, "Active", true}});
        // Selecting the report page brings it to the front, so the band command that follows
        // inserts there and not on the dialog page.
        designer.window->select({designer.report.pages().front().get()});
        designer.window->command("insert-MasterData")->trigger();
        Band* data = designer.report.pages().front()->bands().front().get();
        document.setProperties({{data, "DataSet", "_ADOFileTable1"}});

        DataTree& tree = designer.window->dictionary().tree();
        QTreeWidgetItem* field = tree.itemFor({DataItem::Kind::Field, "_ADOFileTable1", "Omschrijving"});
        QVERIFY(field);
        std::unique_ptr<QMimeData> drag(tree.model()->mimeData({tree.indexFromItem(field)}));
        // The drag also carries its expression as plain text, the field in brackets with its name
        // quoted. The memo made by the drop must hold the same text.
        QCOMPARE(drag->text(), "[_ADOFileTable1.\"Omschrijving\"]");
        const QPoint point = designer.at(data, {20, 2});
        QDragEnterEvent enter(point, Qt::CopyAction, drag.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&designer.canvas(), &enter);
        // In a real drag a refused enter event means that no drop follows. Here the drop is sent
        // by hand in any case, so the acceptance has to be checked separately.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, drag.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&designer.canvas(), &drop);
        QCOMPARE(data->objects().size(), size_t(1));
        ReportObject* memo = data->objects().front().get();
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({memo}));
        QCOMPARE(memo->property("Text").toString(), "[_ADOFileTable1.\"Omschrijving\"]");

        const QString text = previewedText(designer);
        // The rows come from the job file, so finding three of them shows that the band went on
        // past the first record.
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join('\n')));
        for (const char* row : {"Kantoorpapier A4, doos van 5 pakken", "Toner zwart", "Bureaulamp LED"})
            QVERIFY2(text.contains(row), qPrintable(text));
    }

    // A query on SQLite shows its fields in the dictionary once it is opened in the inspector.
    void queryFieldsShowOnceActive() {
        const QString path = m_dir.filePath("klanten.db");
        {
            // A connection with a name of its own, which leaves the default connection alone. The
            // block ends the database and query objects before the name is removed; Qt warns that
            // the connection is still in use otherwise.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "maken");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec("CREATE TABLE klanten (naam TEXT, plaats TEXT)"));
            QVERIFY(query.exec("INSERT INTO klanten VALUES ('Jansen', 'Utrecht')"));
        }
        QSqlDatabase::removeDatabase("maken");
        Designer designer;
        LayoutDocument& document = designer.window->document();
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        ReportObject* database =
            document.insertObject({dialog, nullptr}, "TfrKVNDatabase", QRectF(0, 0, 30, 30));
        ReportObject* query = document.insertObject({dialog, nullptr}, "TfrKVNQuery", QRectF(40, 0, 30, 30));
        // The query refers to the database object by name, the one given when it was inserted.
        // Setting the SQL does not open the query, so the data set is in the dictionary but has no
        // fields under it yet.
        document.setProperties({{database, "DatabaseName", "Provider=SQLite;Data Source=" + path},
                                {query, "Database", "Database1"},
                                {query, "SQL", "SELECT naam, plaats FROM klanten"}});
        DataTree& tree = designer.window->dictionary().tree();
        const DataItem dataset{DataItem::Kind::Dataset, "_ADOQuery1", "_ADOQuery1"};
        QVERIFY(tree.itemFor(dataset));
        QCOMPARE(tree.itemFor(dataset)->childCount(), 0);

        designer.window->select({query});
        // The inspector shows Active as a check box, and click() toggles it as the user would, so
        // the query opens through the same path and with its own undo step.
        auto* active = qobject_cast<QCheckBox*>(designer.window->inspector().fieldOf("Active"));
        QVERIFY(active);
        active->click();
        QVERIFY(query->property("Active").toBool());
        // The item is asked for again instead of kept, because the tree may have been filled anew
        // when the query opened.
        QTreeWidgetItem* fields = tree.itemFor(dataset);
        QCOMPARE(fields->childCount(), 2);
        QCOMPARE(fields->child(0)->text(0), "naam");
        QCOMPARE(fields->child(1)->text(0), "plaats");
        // Undoing the click closes the query, and the fields leave the dictionary again.
        designer.window->command("undo")->trigger();
        QCOMPARE(tree.itemFor(dataset)->childCount(), 0);
    }

    // A disabled data set (the job's "tbl" in the program) is offered nowhere: not in the
    // dictionary, the expression editor nor a band's data set choice.
    void disabledDataSetsAreOfferedNowhere() {
        Designer designer;
        // A data set held by the program itself, with one text field and no rows; it is put on the
        // list of disabled ones before the band and the editor ask for the choices.
        designer.report.addDataset("tbl", std::make_shared<data::MemoryDataset>(std::vector<data::FieldDef>{
                                              {"Klant", data::FieldType::String, 40}}));
        designer.report.dictionary().DisabledDatasets() << "tbl";
        designer.window->command("insert-MasterData")->trigger();
        // Looks through the whole tree for the name as a complete text, without regard to case, so
        // a longer name that merely contains it does not count.
        const auto tblIn = [](QTreeWidget& tree) {
            return !tree.findItems("tbl", Qt::MatchRecursive | Qt::MatchFixedString).isEmpty();
        };
        QVERIFY(!tblIn(designer.window->dictionary().tree()));
        ExpressionDialog editor(designer.report, QString());
        QVERIFY(!tblIn(*editor.dataTree()));
        auto* dataSet = qobject_cast<QComboBox*>(designer.window->inspector().fieldOf("DataSet"));
        QVERIFY(dataSet);
        QCOMPARE(dataSet->findText("tbl", Qt::MatchFixedString), -1);
        designer.report.dictionary().DisabledDatasets().clear();
        // The list was changed directly, so the panel is told to read it again. That the data set
        // appears now shows that it was missing because it was disabled and not because it was
        // unknown.
        designer.window->dictionary().refresh();
        QVERIFY(tblIn(designer.window->dictionary().tree()));
    }

    // A band's bottom edge dragged down makes it taller, on the grid, in one undo step.
    void bandHeightByItsBottomEdge() {
        Designer designer;
        designer.window->command("insert-MasterData")->trigger();
        Band* data = designer.report.pages().front()->bands().front().get();
        const double before = data->height();
        const double grid = 2 * 72 / 25.4;
        // The edge is taken 2 pixels below the band's bottom, so the drag starts at the border and
        // not inside the band, where it would mean something else.
        const QPoint edge = designer.at(data, {100, before}) + QPoint(0, 2);
        designer.drag(edge, edge + QPoint(0, qRound(10 * grid * designer.canvas().scale())));
        // From 22.68 points, ten steps add 56.69 and give about 79.37. Snapping to the grid may
        // shift the result, so half a step, 2.83 points, is allowed either way.
        QVERIFY2(qAbs(data->height() - (before + 10 * grid)) <= grid / 2,
                 qPrintable(QString::number(data->height())));
        // Rounding it again changes nothing, so the height was stored already rounded to a
        // hundredth of a point.
        QCOMPARE(data->height(), roundedPoints(data->height()));
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(data->height(), before);
    }
};

// Supplies main() with a QApplication, which widgets need, and runs the private slots as tests; a
// slot ending in _data feeds the test it is named after. The moc output is included after it
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestDesignerWindow)
#include "test_designerwindow.moc"
