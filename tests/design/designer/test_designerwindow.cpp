#include "design/designer/datatree.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/expressiondialog.h"
#include "design/designer/objectinspector.h"
#include "designerwindowfixture.h"
#include "engine/model/layoutfile.h"
#include "engine/output/pdfexport.h"
#include "runtime/dataobjects/kvncomponents.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace designerfixture;

namespace {

QString pdfText(const QString& pdf) {
    QProcess process;
    process.start("pdftotext", {pdf, "-"});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

} // namespace

// The designer with the mouse and the keys, as a layout designer uses it.
class TestDesignerWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    const dataobjects::TfrKVNComponents m_dataObjects;

private Q_SLOTS:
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
        auto* dataSet = qobject_cast<QComboBox*>(designer.window->inspector().fieldOf("DataSet"));
        QVERIFY(dataSet);
        QTest::mouseClick(dataSet->lineEdit(), Qt::LeftButton);
        dataSet->lineEdit()->selectAll();
        QTest::keyClicks(dataSet->lineEdit(), "1");
        QTest::keyClick(dataSet->lineEdit(), Qt::Key_Return);
        QCOMPARE(data->dataSet(), "1");

        // Three memos: a click places one at its default size, a drag draws one; all on the grid.
        const double grid = 2 * 72 / 25.4;
        designer.clickCommand("tool-Memo");
        QCOMPARE(canvas.tool(), "Memo");
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, designer.at(title, {4 * grid, 2 * grid}));
        QCOMPARE(canvas.tool(), "");
        designer.clickCommand("tool-Memo");
        designer.drag(designer.at(data, {0, 0}), designer.at(data, {26 * grid, 3 * grid}));
        designer.clickCommand("tool-Memo");
        designer.drag(designer.at(data, {35 * grid, 0}), designer.at(data, {53 * grid, 2 * grid}));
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
        for (ReportObject* memo : {heading, description, amount})
            QTest::mouseDClick(&canvas, Qt::LeftButton, {}, designer.centreOf(memo));
        QCOMPARE(amount->property("Text").toString(), "Bedrag");
        QCOMPARE(designer.dialogs.shown.filter("edit Memo").size(), 3);

        // Move the amount right by about 40 points; resize the description by its right handle.
        const QRectF amountBefore = amount->rect();
        designer.drag(designer.centreOf(amount),
                      designer.centreOf(amount) + QPoint(qRound(7 * grid * canvas.scale()), 2));
        const QRectF amountMoved = amount->rect();
        QCOMPARE(amountMoved.left(), roundedPoints(42 * grid));
        QCOMPARE(amountMoved.size(), amountBefore.size());
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, designer.centreOf(description));
        const QRectF onScreen = canvas.canvasLayout().objectRect(*description);
        const QPoint rightHandle(qRound(onScreen.right()), qRound(onScreen.center().y()));
        designer.drag(rightHandle, rightHandle - QPoint(qRound(5 * grid * canvas.scale()), 0));
        const QRectF descriptionResized = description->rect();
        QCOMPARE(descriptionResized, QRectF(0, 0, roundedPoints(21 * grid), roundedPoints(3 * grid)));

        // Align the two data memos to the first one's bottom: it is the reference.
        designer.dialogs.texts.clear();
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, designer.centreOf(description));
        QTest::mouseClick(&canvas, Qt::LeftButton, Qt::ShiftModifier, designer.centreOf(amount));
        QCOMPARE(canvas.selectedObjects(), QList<ReportObject*>({description, amount}));
        designer.clickCommand("align-bottom");
        QCOMPARE(amount->rect().bottom(), description->rect().bottom());

        // Undo the alignment and the resize, redo the resize.
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(amount->rect(), amountMoved);
        QCOMPARE(description->rect().width(), roundedPoints(26 * grid));
        designer.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(description->rect(), descriptionResized);
        QCOMPARE(amount->rect(), amountMoved);
        QVERIFY(designer.window->isWindowModified());

        // Save, load again, print.
        const QString path = m_dir.filePath("gebouwd.kvf");
        designer.dialogs.saveFile = path;
        designer.key(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(QFileInfo::exists(path));
        QVERIFY(!designer.window->isWindowModified());
        QCOMPARE(designer.report.FileName(), path);
        QCOMPARE(designer.recent.files(), QStringList({path}));
        QVERIFY(designer.window->windowTitle().startsWith("gebouwd.kvf"));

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
        Designer designer;
        ReportPage* page = designer.report.pages().front().get();
        Band* data = designer.window->document().insertBand(*page, BandType::MasterData);
        ReportObject* first =
            designer.window->document().insertObject({page, data}, "Memo", QRectF(10, 2, 50, 10));
        ReportObject* second =
            designer.window->document().insertObject({page, data}, "Memo", QRectF(80, 2, 50, 10));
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
        designer.key(Qt::Key_Tab);
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({first}));
        designer.key(Qt::Key_Delete);
        QCOMPARE(data->objects().size(), size_t(1));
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

        Designer target;
        ReportPage* targetPage = target.report.pages().front().get();
        Band* summary = target.window->document().insertBand(*targetPage, BandType::ReportSummary);
        target.canvas().setSelection({summary});
        target.window->command("paste")->trigger();
        QCOMPARE(summary->objects().size(), size_t(1));
        QCOMPARE(summary->objects().front()->property("Text").toString(), "Gekopieerd");

        source.window->command("duplicate")->trigger();
        QCOMPARE(data->objects().size(), size_t(2));
        QCOMPARE(data->objects().back()->name(), "Memo2");
        source.window->command("cut")->trigger();
        QCOMPARE(data->objects().size(), size_t(1));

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
        QVERIFY(!designer.window->close());
        QVERIFY(designer.window->isVisible());
        QVERIFY(!designer.window->newLayout());
        QCOMPARE(page->bands().size(), size_t(1));
        QCOMPARE(designer.dialogs.shown.filter("save changes to Untitled").size(), 2);
        // Save, then the untitled layout asks for its name first.
        designer.dialogs.saveAnswer = ScriptedDialogs::SaveAnswer::Save;
        designer.dialogs.saveFile = m_dir.filePath("bewaard.kvf");
        QVERIFY(designer.window->newLayout());
        QVERIFY(QFileInfo::exists(designer.dialogs.saveFile));
        QVERIFY(designer.report.pages().front()->bands().empty());
        QVERIFY(designer.report.FileName().isEmpty());
    }

    // The preview works on a copy: whatever the report does to it, the layout stays; problems
    // are listed.
    void previewOnACopy() {
        Designer designer;
        ReportPage* page = designer.report.pages().front().get();
        Band* data = designer.window->document().insertBand(*page, BandType::MasterData);
        designer.window->document().setProperties({{data, "DataSet", "1"}});
        ReportObject* picture =
            designer.window->document().insertObject({page, data}, "Picture", QRectF(0, 0, 50, 10));
        designer.window->document().setProperties({{picture, "Picture", QByteArray("kapot")}});
        const QByteArray before = layoutfile::write(designer.report);
        designer.dialogs.onPreview = [](Report& copy) { copy.pages().front()->setName("Veranderd"); };
        designer.window->command("preview")->trigger();
        QCOMPARE(designer.dialogs.shown.filter("report errors").size(), 1);
        QVERIFY2(designer.dialogs.errors.join(' ').contains("picture"),
                 qPrintable(designer.dialogs.errors.join(' ')));
        QCOMPARE(designer.dialogs.shown.last(), "preview of 1 pages");
        QCOMPARE(layoutfile::write(designer.report), before);
    }

    void zoomAndPages() {
        Designer designer;
        designer.window->setZoom(2);
        QCOMPARE(designer.canvas().zoom(), 2.0);
        QCOMPARE(designer.window->zoomBox().currentText(), "200 %");
        designer.window->command("zoom-in")->trigger();
        QCOMPARE(designer.canvas().zoom(), 3.0);
        designer.window->setZoom(9);
        QCOMPARE(designer.canvas().zoom(), 4.0);
        designer.window->zoomToPageWidth();
        QCOMPARE(designer.window->zoomBox().currentText(), "Page width");

        designer.window->command("add-dialog")->trigger();
        QCOMPARE(designer.window->pageTabs().count(), 2);
        QCOMPARE(designer.canvas().page()->kind(), ReportPage::Kind::Dialog);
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
        QCOMPARE(designer.report.pages().front()->paperSize(), QSizeF(841.89, 595.28));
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
        designer.window->select({designer.report.pages().front().get()});
        designer.window->command("insert-MasterData")->trigger();
        Band* data = designer.report.pages().front()->bands().front().get();
        document.setProperties({{data, "DataSet", "_ADOFileTable1"}});

        DataTree& tree = designer.window->dictionary().tree();
        QTreeWidgetItem* field = tree.itemFor({DataItem::Kind::Field, "_ADOFileTable1", "Omschrijving"});
        QVERIFY(field);
        std::unique_ptr<QMimeData> drag(tree.model()->mimeData({tree.indexFromItem(field)}));
        QCOMPARE(drag->text(), "[_ADOFileTable1.\"Omschrijving\"]");
        const QPoint point = designer.at(data, {20, 2});
        QDragEnterEvent enter(point, Qt::CopyAction, drag.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&designer.canvas(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(point), Qt::CopyAction, drag.get(), Qt::LeftButton, {});
        QApplication::sendEvent(&designer.canvas(), &drop);
        QCOMPARE(data->objects().size(), size_t(1));
        ReportObject* memo = data->objects().front().get();
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({memo}));
        QCOMPARE(memo->property("Text").toString(), "[_ADOFileTable1.\"Omschrijving\"]");

        QString text;
        designer.dialogs.onPreview = [&](Report& copy) {
            const QString pdf = m_dir.filePath("gesleept.pdf");
            exportPdf(copy.prepared(), pdf, {});
            text = pdfText(pdf);
        };
        designer.window->command("preview")->trigger();
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join('\n')));
        for (const char* row : {"Kantoorpapier A4, doos van 5 pakken", "Toner zwart", "Bureaulamp LED"})
            QVERIFY2(text.contains(row), qPrintable(text));
    }

    // A query on SQLite shows its fields in the dictionary once it is opened in the inspector.
    void queryFieldsShowOnceActive() {
        const QString path = m_dir.filePath("klanten.db");
        {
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
        document.setProperties({{database, "DatabaseName", "Provider=SQLite;Data Source=" + path},
                                {query, "Database", "Database1"},
                                {query, "SQL", "SELECT naam, plaats FROM klanten"}});
        DataTree& tree = designer.window->dictionary().tree();
        const DataItem dataset{DataItem::Kind::Dataset, "_ADOQuery1", "_ADOQuery1"};
        QVERIFY(tree.itemFor(dataset));
        QCOMPARE(tree.itemFor(dataset)->childCount(), 0);

        designer.window->select({query});
        auto* active = qobject_cast<QCheckBox*>(designer.window->inspector().fieldOf("Active"));
        QVERIFY(active);
        active->click();
        QVERIFY(query->property("Active").toBool());
        QTreeWidgetItem* fields = tree.itemFor(dataset);
        QCOMPARE(fields->childCount(), 2);
        QCOMPARE(fields->child(0)->text(0), "naam");
        QCOMPARE(fields->child(1)->text(0), "plaats");
        designer.window->command("undo")->trigger();
        QCOMPARE(tree.itemFor(dataset)->childCount(), 0);
    }

    // A disabled data set (the job's "tbl" in the program) is offered nowhere: not in the
    // dictionary, the expression editor nor a band's data set choice.
    void disabledDataSetsAreOfferedNowhere() {
        Designer designer;
        designer.report.addDataset("tbl", std::make_shared<data::MemoryDataset>(std::vector<data::FieldDef>{
                                              {"Klant", data::FieldType::String, 40}}));
        designer.report.dictionary().DisabledDatasets() << "tbl";
        designer.window->command("insert-MasterData")->trigger();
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
        const QPoint edge = designer.at(data, {100, before}) + QPoint(0, 2);
        designer.drag(edge, edge + QPoint(0, qRound(10 * grid * designer.canvas().scale())));
        QVERIFY2(qAbs(data->height() - (before + 10 * grid)) <= grid / 2,
                 qPrintable(QString::number(data->height())));
        QCOMPARE(data->height(), roundedPoints(data->height()));
        designer.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(data->height(), before);
    }
};

QTEST_MAIN(TestDesignerWindow)
#include "test_designerwindow.moc"
