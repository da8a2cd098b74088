/*
 * Drives a LayoutDocument, which edits a Report through an undo stack, and checks the layout after
 * each kind of change. Edits go through the document's methods, and the tests count the steps
 * these add to the stack. Exactness is judged by writing the layout out as its file and comparing
 * the bytes. Other tests cover what travels outside the stack: the clipboard form, the preview's
 * copy, and the data sets that data objects offer to the report.
 */
#include "design/designercore/clipboardform.h"
#include "design/designercore/layoutcommands.h"
#include "design/designercore/pagesetup.h"
#include "designerfixture.h"
#include "engine/model/layoutfile.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/dataobjects/kvnfile.h"

#include <QSignalSpy>
#include <QTest>

using namespace designerfixture;

namespace {

// A layout being edited that has a page with a master data band.
struct Editing {
    // The members build on each other in the order they are declared: the document gives the empty
    // report its first page, page refers to that page, and data is inserted into it. Reordering
    // them would use a member before it exists. The document is also destroyed before the report
    // it refers to.
    Report report;
    LayoutDocument document{report};
    ReportPage& page{*report.pages().front()};
    // Inserting the band is itself an undo step, so a test that uses Editing starts with a count
    // of 1, not 0.
    Band* data{document.insertBand(page, BandType::MasterData)};

    // Adds one more undo step per call. Without an argument the memos all get the same rectangle,
    // with Left at 0, and differ only in name: Memo1, Memo2 and so on.
    ReportObject* memo(const QRectF& rect = QRectF(0, 0, 50, 10)) {
        return document.insertObject({&page, data}, "Memo", rect);
    }
};

} // namespace

// The layout being edited: every change one undo step, undone and redone exactly, refused
// values changing nothing.
class TestLayoutDocument : public QObject {
    Q_OBJECT

    const dataobjects::TfrKVNComponents m_dataObjects;

    // Relies on the document having given the report a page; front() on an empty list would be
    // undefined.
    static ReportPage& firstPage(LayoutDocument& document) { return *document.report().pages().front(); }

    // Keeps the order of the list, which is the drawing order with the frontmost object last.
    static QStringList names(const std::vector<std::unique_ptr<ReportObject>>& objects) {
        QStringList list;
        for (const auto& object : objects)
            list << object->name();
        return list;
    }

    // The layout as its file: what every undo must bring back exactly.
    static QByteArray snapshot(LayoutDocument& document) { return layoutfile::write(document.report()); }

private Q_SLOTS:
    // The page is added without an undo step, so a new document does not count as changed.
    void emptyReportGetsAPageWithoutBeingModified() {
        Report report;
        LayoutDocument document(report);
        QCOMPARE(report.pages().size(), size_t(1));
        QCOMPARE(report.pages().front()->name(), "Page1");
        QVERIFY(!document.isModified());
        QCOMPARE(document.displayName(), "Untitled");
    }

    // The bands are inserted in a jumbled order and must still end up in printing order, whatever
    // the order of the calls.
    void bandsGoWhereTheyPrint() {
        Report report;
        LayoutDocument document(report);
        ReportPage& page = firstPage(document);
        document.insertBand(page, BandType::PageFooter);
        document.insertBand(page, BandType::MasterData);
        Band* title = document.insertBand(page, BandType::ReportTitle);
        document.insertBand(page, BandType::PageHeader);
        // The third argument is the band the child belongs to; the child lands directly after it,
        // ahead of the page header.
        document.insertBand(page, BandType::Child, title);
        QStringList order;
        for (const auto& band : page.bands())
            order << band->name();
        QCOMPARE(order, QStringList({"ReportTitle1", "Child1", "PageHeader1", "MasterData1", "PageFooter1"}));
        QCOMPARE(document.undoStack().count(), 5);
        QVERIFY(document.isModified());
    }

    // Each edit is one step; undoing all of them gives the layout back byte for byte, and redoing
    // them gives the edited one.
    void everyEditUndoesAndRedoesExactly() {
        Report report;
        LayoutDocument document(report);
        ReportPage& page = firstPage(document);
        // states[n] is the layout after n steps, with states[0] the untouched start. Both loops
        // below rely on this numbering.
        QList<QByteArray> states{snapshot(document)};
        // Checks that the edit added exactly one command, then records the result. An edit that
        // added two commands or none would shift the numbering of the states.
        const auto step = [&](const std::function<void()>& edit) {
            const int before = document.undoStack().count();
            edit();
            QCOMPARE(document.undoStack().count(), before + 1);
            states << snapshot(document);
        };
        // Declared outside the steps because each edit runs in a lambda of its own, and later
        // steps need the bands and memos that earlier ones made.
        Band* data = nullptr;
        Band* title = nullptr;
        QList<ReportObject*> memos;
        step([&] { title = document.insertBand(page, BandType::ReportTitle); });
        step([&] { data = document.insertBand(page, BandType::MasterData); });
        for (int i = 0; i < 10; ++i)
            step([&] { memos << document.insertObject({&page, data}, "Memo", QRectF(i * 20, 0, 18, 10)); });
        // Ten objects move in a single place() call, which must count as one step.
        step([&] {
            QList<Placement> moves;
            for (ReportObject* memo : memos)
                moves << Placement{memo, {&page, data}, memo->rect().translated(5, 2)};
            document.place(moves, "Move");
        });
        step([&] { document.setProperties({{memos[0], "Text", "Hallo"}, {memos[1], "Font.Bold", true}}); });
        // Besides a new rectangle, the memo gets a new owner: it goes from the data band to the
        // title band.
        step([&] { document.place({{memos[2], {&page, title}, QRectF(1, 1, 30, 12)}}, "Move"); });
        step([&] { document.bringToFront({memos[0]}); });
        step([&] { document.rename(*memos[3], "Totaal"); });
        // Takes the nine memos still in the data band along. The one moved to the title band
        // stays, which the check at the end of the test counts on.
        step([&] { document.remove({data}); });
        step([&] { document.addPage(ReportPage::Kind::Dialog); });

        QUndoStack& undo = document.undoStack();
        // Nineteen steps were made and twenty states recorded, the first being the start.
        QCOMPARE(undo.count(), states.size() - 1);
        // Undoing step number index must bring back the state recorded before it.
        for (int index = undo.count(); index > 0; --index) {
            undo.undo();
            QCOMPARE(snapshot(document), states[index - 1]);
        }
        QVERIFY(!document.isModified());
        // count() includes steps that have been undone, so it still gives the full number here and
        // the loop redoes all of them.
        for (int index = 1; index <= undo.count(); ++index) {
            undo.redo();
            QCOMPARE(snapshot(document), states[index]);
        }
        // The pointer from the first step is used again after a full undo and redo, so the band
        // has to come back as the same object, not as a new one with equal contents.
        QCOMPARE(title->objects().size(), size_t(1));
        QCOMPARE(report.pages().size(), size_t(2));
    }

    // A value the component refuses leaves with its message; nothing changes, no step is added.
    void refusedValuesChangeNothing() {
        Editing editing;
        LayoutDocument& document = editing.document;
        ReportObject* memo = editing.memo();
        const QByteArray before = snapshot(document);
        const int steps = document.undoStack().count();
        try {
            // Left would be accepted on its own. It shares the call with a refused value to show
            // that the whole group is dropped, not just the bad part.
            document.setProperties({{memo, "Left", 12.0}, {&editing.page, "Columns", "veel"}});
            QFAIL("accepted");
        } catch (const Exception& error) {
            QVERIFY2(error.message().contains("veel"), qPrintable(error.message()));
        }
        QCOMPARE(snapshot(document), before);
        QCOMPARE(document.undoStack().count(), steps);
        // An unchanged value is no step either.
        document.setProperties({{memo, "Left", 0.0}});
        // The memo was inserted with Left at 0, so setting 0.0 changes nothing.
        QCOMPARE(document.undoStack().count(), steps);
    }

    void namesAreIdentifiersAndUnique_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("identifier") << "Bedrag_2" << true;
        // Names are compared without regard to case: the first memo is called Memo1, so memo1 is
        // taken.
        QTest::newRow("taken, other case") << "memo1" << false;
        QTest::newRow("digit first") << "2Bedrag" << false;
        QTest::newRow("blank") << "Bed rag" << false;
        QTest::newRow("point") << "Bed.rag" << false;
        QTest::newRow("empty") << "" << false;
    }

    // Two memos are needed, the first to occupy a name and the second to be renamed. A refused
    // name must throw and leave Memo2 as it was.
    void namesAreIdentifiersAndUnique() {
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        Editing editing;
        editing.memo();
        ReportObject* other = editing.memo();
        QCOMPARE(other->name(), "Memo2");
        try {
            editing.document.rename(*other, name);
            QVERIFY(accepted);
            QCOMPARE(other->name(), name);
        } catch (const Exception&) {
            QVERIFY(!accepted);
            QCOMPARE(other->name(), "Memo2");
        }
    }

    void drawingOrder() {
        Editing editing;
        LayoutDocument& document = editing.document;
        Band* data = editing.data;
        QList<ReportObject*> memos;
        for (int i = 0; i < 4; ++i)
            memos << editing.memo();
        // The objects are given as Memo3, Memo1 but end up as Memo1, Memo3. A group keeps the
        // order it had in the band, not the order of the argument.
        document.bringToFront({memos[2], memos[0]});
        QCOMPARE(names(data->objects()), QStringList({"Memo2", "Memo4", "Memo1", "Memo3"}));
        // The band now holds 2, 4, 1, 3. Memo4 and Memo3 go to the start in that same order, which
        // gives 4, 3, 2, 1.
        document.sendToBack({memos[3], memos[2]});
        QCOMPARE(names(data->objects()), QStringList({"Memo4", "Memo3", "Memo2", "Memo1"}));
        document.undoStack().undo();
        document.undoStack().undo();
        QCOMPARE(names(data->objects()), QStringList({"Memo1", "Memo2", "Memo3", "Memo4"}));
    }

    // Removing a band takes its objects along; the last page stays.
    void removing() {
        Editing editing;
        LayoutDocument& document = editing.document;
        ReportPage& page = editing.page;
        ReportObject* memo = editing.memo();
        // The memo is named along with the band that holds it, and must not be removed twice. The
        // count of 3 is the band, the memo and this one removal.
        document.remove({memo, editing.data});
        QVERIFY(page.bands().empty());
        QCOMPARE(document.undoStack().count(), 3);
        document.undoStack().undo();
        // Undo puts back the very same object, so pointers held elsewhere stay usable.
        QCOMPARE(page.bands().front()->objects().front().get(), memo);
        QVERIFY_THROWS_EXCEPTION(Exception, document.remove({&page}));
    }

    // Objects travel as layout XML; names in use are replaced, and objects only go where they
    // belong.
    void clipboardAndPaste() {
        Editing editing;
        LayoutDocument& document = editing.document;
        ReportPage& page = editing.page;
        Band* data = editing.data;
        ReportObject* memo = editing.memo(QRectF(10, 2, 50, 10));
        document.setProperties({{memo, "Text", "Regel 1\nRegel 2"}, {memo, "Font.Size", 14.0}});
        const QByteArray form = clipboardForm({memo});
        QVERIFY(form.contains("<layout version=\"1\""));

        Report other;
        LayoutDocument target(other);
        ReportPage& otherPage = firstPage(target);
        Band* summary = target.insertBand(otherPage, BandType::ReportSummary);
        // The name Memo1 is free in this other layout and is kept. The empty offset leaves the
        // rectangle where it was.
        const auto pasted = target.insertObjects({&otherPage, summary}, objectsFromClipboard(form), {});
        QCOMPARE(pasted.front()->name(), "Memo1");
        QCOMPARE(pasted.front()->property("Text").toString(), "Regel 1\nRegel 2");
        QCOMPARE(pasted.front()->rect(), QRectF(10, 2, 50, 10));

        // In the source layout Memo1 is taken, so the copy becomes Memo2. The offset moves it from
        // (10, 2) to (15, 7).
        const auto duplicated =
            document.insertObjects({&page, data}, objectsFromClipboard(form), QPointF(5, 5));
        QCOMPARE(duplicated.front()->name(), "Memo2");
        QCOMPARE(duplicated.front()->rect(), QRectF(15, 7, 50, 10));

        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        // A dialog page does not accept a memo, so the paste has to throw.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 document.insertObjects({dialog, nullptr}, objectsFromClipboard(form), {}));

        // Three ways to be unusable: no XML at all, XML that breaks off, and a well-formed layout
        // with nothing in it. Each must give an error that mentions the clipboard.
        for (const QByteArray& bad : {QByteArray("Hallo"), QByteArray("<layout version=\"1\"><page"),
                                      QByteArray("<layout version=\"1\"/>")}) {
            try {
                objectsFromClipboard(bad);
                QFAIL("pasted");
            } catch (const ELayoutError& error) {
                QVERIFY2(error.message().contains("clipboard"), qPrintable(error.message()));
            }
        }
    }

    // A query's builder state keeps its line breaks (character 1) on the clipboard and in the
    // preview's copy, as in the file.
    void builderStateTravelsWhole() {
        Report report;
        LayoutDocument document(report);
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        ReportObject* query = document.insertObject({dialog, nullptr}, "TfrKVNQuery", QRectF(0, 0, 30, 30));
        // The literal is split after \x01 because a hex escape takes in every hex digit that
        // follows, and the F of FROM is one. Joined together it would become a different
        // character.
        const QString state = "SQL=SELECT k.naam\x01"
                              "FROM klanten k\x01  INNER JOIN orders o ON k.id = o.klant_id\r\n"
                              "TABLE_0=klanten,16,16,98,170";
        document.setProperties({{query, "BuilderState", state}});
        // XML 1.0 has no place for character 1, and its parsers turn a carriage return with line
        // feed into a line feed alone. The value only survives if both are written in a form that
        // brings them back.
        const auto pasted = objectsFromClipboard(clipboardForm({query}));
        QCOMPARE(pasted.front()->property("BuilderState").toString(), state);
        const auto copy = document.copy();
        QCOMPARE(copy->findComponent(query->name())->property("BuilderState").toString(), state);
    }

    // A data object's data set is offered while the object is in the layout, under its name.
    void dataObjectsRegisterWhileInTheLayout() {
        Report report;
        LayoutDocument document(report);
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        ReportObject* file = document.insertObject({dialog, nullptr}, "TfrKVNFile", QRectF(0, 0, 20, 20));
        QCOMPARE(file->name(), "ADOFileTable1");
        QVERIFY(report.datasetNames().contains("_ADOFileTable1"));
        document.rename(*file, "Job");
        // Compares the full list, so the old name must be gone as well as the new one present.
        QCOMPARE(report.datasetNames(), QStringList({"_Job"}));
        document.remove({file});
        QVERIFY(report.datasetNames().isEmpty());
        document.undoStack().undo();
        QCOMPARE(report.datasetNames(), QStringList({"_Job"}));
    }

    // What a change does to other properties is part of its step: a data set that closes when
    // its database changes is open again after the undo.
    void sideEffectsAreUndoneToo() {
        Report report;
        LayoutDocument document(report);
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        // insertObject() returns the base type; the cast gives access to isOpen().
        auto* file = static_cast<dataobjects::TfrKVNFile*>(
            document.insertObject({dialog, nullptr}, "TfrKVNFile", QRectF(0, 0, 20, 20)));
        document.setProperties(
            {{file, "TableName", ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx"}, {file, "Active", true}});
        QVERIFY(file->isOpen());
        // Only Database is set, but the file closes and Active turns false with it. Undo therefore
        // has to restore more than the property that was named.
        document.setProperties({{file, "Database", "Database1"}});
        QVERIFY(!file->isOpen());
        QCOMPARE(file->property("Active").toBool(), false);
        document.undoStack().undo();
        QVERIFY(file->isOpen());
        QCOMPARE(file->property("Database").toString(), "");
        document.undoStack().redo();
        QVERIFY(!file->isOpen());
        // The first undo takes back the Database change, which opens the file again. The second
        // takes back the step that named and opened it, so it ends closed with no table name.
        document.undoStack().undo();
        document.undoStack().undo();
        QVERIFY(!file->isOpen());
        QCOMPARE(file->property("TableName").toString(), "");
    }

    void pageSetupIsOneStep() {
        Report report;
        LayoutDocument document(report);
        ReportPage& page = firstPage(document);
        PageSetup setup = pageSetupOf(page);
        QCOMPARE(setup.paper, QSizeF(595.28, 841.89));
        setup.landscape = true;
        // Four different values, so that two sides swapped on the way would show.
        setup.margins = QMarginsF(10, 20, 30, 40);
        setup.columns = 2;
        document.setProperties(pageSetupChanges(page, setup), "Page setup");
        // The setup keeps the paper size upright and the orientation apart from it, so it compares
        // equal with 595.28 by 841.89 still in it. The page itself reports the two sides swapped.
        QCOMPARE(pageSetupOf(page), setup);
        QCOMPARE(page.paperSize(), QSizeF(841.89, 595.28));
        QCOMPARE(document.undoStack().count(), 1);
    }

    // The preview works on a copy: whatever happens to it leaves the layout being edited alone.
    void copyIsIndependent() {
        Editing editing;
        LayoutDocument& document = editing.document;
        // Set on the dictionary directly, not through the document, so it adds no undo step. The
        // copy must carry it over, which is checked separately from the comparison of the files.
        editing.report.dictionary().DisabledDatasets() << "tbl";
        editing.memo();
        const QByteArray before = snapshot(document);
        auto copy = document.copy();
        QCOMPARE(layoutfile::write(*copy), before);
        QVERIFY(copy->dictionary().isDisabled("tbl"));
        copy->pages().front()->bands().front()->objects().front()->setProperty("Text", "anders");
        // Running the report is part of the test: neither the changed text nor the run may reach
        // the layout being edited.
        copy->PrepareReport();
        QCOMPARE(snapshot(document), before);
    }
};

// Supplies main(); as the test class is declared in a .cpp file, its moc code has to be included
// after it.
QTEST_MAIN(TestLayoutDocument)
#include "test_layoutdocument.moc"
