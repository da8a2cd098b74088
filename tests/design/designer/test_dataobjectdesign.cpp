#include "../../engine/reportfixture.h"
#include "../../runtime/dataobjects/databasefixture.h"
#include "../querybuilder/scriptedprompts.h"
#include "design/dataobjectdialogs/connectionstringdialog.h"
#include "design/dataobjectdialogs/fieldseditor.h"
#include "design/dataobjectdialogs/fieldslinkform.h"
#include "design/dataobjectdialogs/paramsform.h"
#include "design/dataobjectdialogs/tablenamedialog.h"
#include "design/dataobjecteditors/dataobjecteditors.h"
#include "design/designer/datatree.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/layoutcheckpanel.h"
#include "design/designer/objectinspector.h"
#include "design/designercore/designerpreferences.h"
#include "design/querybuilder/widgets/dbsqleditorform.h"
#include "design/querybuilder/widgets/kvndbsqleditorform.h"
#include "design/querybuilder/widgets/resultgrid.h"
#include "designerwindowfixture.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/dataobjects/kvnquery.h"
#include "support/interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

using namespace designerfixture;
using namespace ordexa::dataobjects;

namespace {

// The designer with the data objects' editors, their windows answered by `prompts`.
struct DataDesigner : Designer {
    ScriptedPrompts prompts;
    ReportPage* dialogPage = nullptr;

    DataDesigner() {
        // Two sources of answers: `prompts` works the editors' own windows, `dialogs` gives the
        // text when an editor asks for an expression.
        dataobjecteditors::registerDataObjectEditors(editors, dialogs, prompts);
        // The new dialog page becomes the current one, which is why the canvas is asked for its
        // page right after.
        window->command("add-dialog")->trigger();
        dialogPage = canvas().page();
        // The palette shows the dialog page's kinds once its tool bar is laid out again.
        const QToolBar* palette = window->findChild<QToolBar*>("palette");
        QTRY_VERIFY(palette->widgetForAction(window->command("tool-TfrKVNQuery"))->isVisible());
    }

    // An object of the class placed from the palette with a click on the dialog page.
    ReportObject* place(const QString& className, QPointF points) {
        clickCommand("tool-" + className);
        // The null band makes the point count from the top left of the page's own area.
        QTest::mouseClick(&canvas(), Qt::LeftButton, {}, at(nullptr, points));
        const auto& objects = dialogPage->objects();
        // A new object stands at the end of the page's list, so the last one is taken as the one
        // just placed.
        return objects.empty() ? nullptr : objects.back().get();
    }

    ObjectInspector& inspector() { return window->inspector(); }
    void select(ReportObject* object) { window->select({object}); }
    void openEditor(const QString& property) {
        QWidget* field = inspector().fieldOf(property);
        QVERIFY2(field, qPrintable(property));
        // The click returns only after the queued step has answered the editor's window, so a test
        // can read the property on its next line.
        field->findChild<QToolButton*>("open")->click();
    }
    void choose(const QString& property, const QString& value) {
        auto* combo = qobject_cast<QComboBox*>(inspector().fieldOf(property));
        QVERIFY2(combo, qPrintable(property));
        // Looked up by its text, so this also checks that the inspector offers the value at all.
        const int index = combo->findText(value);
        QVERIFY2(index >= 0, qPrintable(value));
        combo->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand.
        Q_EMIT combo->activated(index);
    }
    void check(const QString& property, bool on) {
        auto* box = qobject_cast<QCheckBox*>(inspector().fieldOf(property));
        QVERIFY2(box, qPrintable(property));
        // Qt signals a change only when the state differs; a box that already has this state does
        // nothing.
        box->setChecked(on);
    }
    // The fields the report offers for the data set.
    QStringList fieldsOf(const QString& dataset) {
        QStringList names;
        // The list is empty both for an unknown data set and for one that has no fields, such as a
        // closed table.
        if (const data::Dataset* rows = report.findDataset(dataset))
            for (int i = 0; i < rows->fieldCount(); ++i)
                names << rows->fieldDef(i).name;
        return names;
    }
    // Undone steps still count until a new edit drops them, so tests take this number before they
    // undo.
    int steps() { return window->document().undoStack().count(); }
};

// What the data objects show in their own boxes, by kind.
struct RecordedBoxes : Interaction {
    QStringList errors;
    QStringList others;
    RecordedBoxes() { setInteraction(this); }
    ~RecordedBoxes() override { setInteraction(nullptr); }
    void showException(const Exception& error) override { others << error.message(); }
    void showMessage(const QString& text) override { others << text; }
    void showError(const QString& text) override { errors << text; }
};

// Turns each run of white space into one blank: "SELECT nummer\nFROM orders" becomes "SELECT
// nummer FROM orders". Used where the line breaks of the SQL do not matter.
QString normalised(QString sql) {
    return sql.replace(QRegularExpression("\\s+"), " ").trimmed();
}

} // namespace

// The data objects in the designer: placed from the palette, their properties edited through the
// inspector with their own editors, each edit one undo step; an opened data set offers its fields.
class TestDataObjectDesign : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_database;
    // Made with the test object, so it is there before the first test places anything and stays
    // until the last has ended.
    const dataobjects::TfrKVNComponents m_dataObjects;

    // Database1 on the fixture database, set up through its connection dialog and its test.
    ReportObject* connectedDatabase(DataDesigner& designer) {
        ReportObject* database = designer.place("TfrKVNDatabase", {10, 10});
        designer.select(database);
        // Runs when openEditor opens the connection dialog. It fills in the dialog as a user
        // would, tries the connection and only then accepts, so a wrong path shows up here and not
        // in a later test step.
        designer.prompts.steps.push_back([this](QDialog& dialog) {
            auto& connection = static_cast<ConnectionStringDialog&>(dialog);
            connection.kind()->setCurrentIndex(ConnectionStringDialog::Sqlite);
            connection.field("Data Source")->setText(m_database);
            connection.testConnection();
            QCOMPARE(connection.outcome()->text(), "Connected");
            connection.accept();
        });
        designer.openEditor("DatabaseName");
        return database;
    }

    // ADOQuery1 on Database1, chosen in the inspector.
    TfrKVNQuery* queryOnDatabase(DataDesigner& designer, const QString& sql) {
        // The database comes first, because the query's "Database" list must already offer
        // Database1 when it is chosen.
        connectedDatabase(designer);
        auto* query = static_cast<TfrKVNQuery*>(designer.place("TfrKVNQuery", {60, 10}));
        designer.select(query);
        designer.choose("Database", "Database1");
        // Set through the document and not through the SQL editor, so the query has no builder
        // state yet; sqlThroughTheInspector counts on that.
        designer.window->document().setProperties({{query, "SQL", sql}});
        return query;
    }

private Q_SLOTS:
    // Qt runs this once before the tests. The names and row counts they expect, such as three rows
    // in klanten, come from this fill.
    void initTestCase() {
        m_database = m_dir.filePath("k.db");
        dbfixture::fill("Provider=SQLite;Data Source=" + m_database);
    }

    void paletteGivesTheFourClassesWithTheirBaseNames() {
        DataDesigner designer;
        QStringList names;
        double left = 10;
        for (const char* className : {"TfrKVNDatabase", "TfrKVNTable", "TfrKVNFile", "TfrKVNQuery"}) {
            ReportObject* object = designer.place(className, {left, 10});
            QVERIFY(object);
            QCOMPARE(object->className(), className);
            names << object->name();
            // The clicks land at 10, 50, 90 and 130 points, so each object gets a place of its
            // own.
            left += 40;
        }
        QCOMPARE(names, QStringList({"Database1", "ADOTable1", "ADOFileTable1", "ADOQuery1"}));
        // A data set is named after its object with an underscore in front. The database object
        // has none, and the names come sorted, not in the order of placing.
        QCOMPARE(designer.report.datasetNames(), QStringList({"_ADOFileTable1", "_ADOQuery1", "_ADOTable1"}));
    }

    // The connection string comes from its dialog; a table takes its name from the catalog and
    // its master link from the link form; opening it offers its fields; persistent fields narrow them.
    void tableThroughItsEditors() {
        DataDesigner designer;
        const int start = designer.steps();
        ReportObject* database = connectedDatabase(designer);
        QCOMPARE(database->property("DatabaseName").toString(), "Provider=SQLite;Data Source=" + m_database);
        QCOMPARE(designer.steps(), start + 2); // placed, connected
        QVERIFY(designer.prompts.steps.empty());

        ReportObject* klanten = designer.place("TfrKVNTable", {60, 10});
        designer.select(klanten);
        designer.choose("Database", "Database1");
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& chooser = static_cast<TableNameDialog&>(dialog);
            QStringList tables;
            for (int i = 0; i < chooser.list()->count(); ++i)
                tables << chooser.list()->item(i)->text();
            QCOMPARE(tables, QStringList({"klanten", "orders", "gentenaars"}));
            chooser.list()->setCurrentRow(0);
            chooser.accept();
        });
        designer.openEditor("TableName");
        QCOMPARE(klanten->property("TableName").toString(), "klanten");
        QVERIFY(designer.fieldsOf("_ADOTable1").isEmpty());
        designer.check("Active", true);
        QCOMPARE(designer.fieldsOf("_ADOTable1"), QStringList({"id", "naam", "plaats"}));
        QCOMPARE(qobject_cast<QDoubleSpinBox*>(designer.inspector().fieldOf("RecordCount"))->text(), "3");

        // Persistent fields: one step, undone with the fields the data set offered before.
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& editor = static_cast<FieldsEditor&>(dialog);
            editor.addAvailableFields();
            editor.list()->setCurrentRow(2);
            editor.removeCurrent();
            editor.accept();
        });
        const int before = designer.steps();
        designer.openEditor("Fields");
        QCOMPARE(designer.steps(), before + 1);
        QCOMPARE(designer.fieldsOf("_ADOTable1"), QStringList({"id", "naam"}));
        designer.window->document().undoStack().undo();
        QCOMPARE(designer.fieldsOf("_ADOTable1"), QStringList({"id", "naam", "plaats"}));

        // The detail table: its master offered without itself, the fields joined in the form.
        ReportObject* orders = designer.place("TfrKVNTable", {110, 10});
        designer.select(orders);
        designer.choose("Database", "Database1");
        auto* master = qobject_cast<QComboBox*>(designer.inspector().fieldOf("MasterSource"));
        QCOMPARE(master->findText("ADOTable2"), -1);
        designer.choose("MasterSource", "ADOTable1");
        designer.window->document().setProperties({{orders, "TableName", "orders"}});
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& form = static_cast<TfrKVNFieldsLinkForm&>(dialog);
            QCOMPARE(form.windowTitle(), "orders -> ADOTable1");
            form.detailList()->setCurrentRow(0); // klant_id, joined with id
            form.masterList()->setCurrentRow(0);
            form.addButton()->click();
            form.accept();
        });
        designer.openEditor("MasterFields");
        QCOMPARE(orders->property("MasterFields").toString(), "id");
        designer.check("Active", true);
        QCOMPARE(designer.report.findDataset("_ADOTable2")->recordCount(), 2); // Jansen's orders
        QVERIFY(designer.prompts.steps.empty());
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join("; ")));
    }

    // A file object reads a job file chosen in the file dialog, when the user says it always
    // should.
    void fileObjectReadsAJobFile() {
        DataDesigner designer;
        const int start = designer.steps();
        ReportObject* file = designer.place("TfrKVNFile", {10, 10});
        designer.select(file);
        designer.prompts.fileName = ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx";
        designer.dialogs.jobFileUse = DesignerDialogs::JobFileUse::Source;
        designer.openEditor("TableName");
        QCOMPARE(designer.dialogs.shown.filter("job file use R0001.kvx").size(), 1);
        QCOMPARE(file->property("TableName").toString(), designer.prompts.fileName);
        designer.check("Active", true);
        QVERIFY(designer.fieldsOf("_ADOFileTable1").contains("LayoutFile", Qt::CaseInsensitive));
        QCOMPARE(designer.steps(), start + 3); // placed, file, opened
    }

    // A job file chosen through a file object's TableName as a sample: its fields show in the
    // dictionary and the preview prints its rows, but the layout stays bound to the job it prints
    // (it used to keep the sample's path, so every job printed the sample's rows). The sample is
    // the designer's, remembered for the layout, never written into it.
    void sampleJobNeverBindsTheLayout() {
        const QString sample = ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx";
        const QString layout = m_dir.filePath("proef.kvf");
        {
            DataDesigner designer;
            LayoutDocument& document = designer.window->document();
            designer.report.dictionary().Set("DataSource", "''");
            ReportObject* file = designer.place("TfrKVNFile", {10, 10});
            designer.select(file);
            designer.prompts.fileName = sample;
            designer.dialogs.jobFileUse = DesignerDialogs::JobFileUse::Sample;
            const int steps = designer.steps();
            designer.openEditor("TableName");
            QCOMPARE(file->property("TableName").toString(), "");
            QCOMPARE(designer.steps(), steps);
            QCOMPARE(document.sampleJob(), sample);
            QVERIFY(designer.window->dictionary().tree().itemFor(
                {DataItem::Kind::Field, "_ADOFileTable1", "Klant"}));

            ReportPage* page = designer.report.pages().front().get();
            Band* data = document.insertBand(*page, BandType::MasterData);
            document.setProperties({{data, "DataSet", "_ADOFileTable1"}});
            ReportObject* memo = document.insertObject({page, data}, "Memo", QRectF(0, 0, 200, 16));
            document.setProperties({{memo, "Text", "[_ADOFileTable1.\"Klant\"]"}});
            QStringList printed;
            designer.dialogs.onPreview = [&](Report& copy) { printed = fixture::allTexts(copy.prepared()); };
            designer.window->command("preview")->trigger();
            QVERIFY2(printed.contains("Bakkerij De Gouden Korrel"), qPrintable(printed.join('|')));
            designer.dialogs.saveFile = layout;
            QVERIFY(designer.window->saveAs());
        }
        Report saved;
        QVERIFY(saved.LoadFromFile(layout));
        QCOMPARE(saved.dictionary().Get("DataSource"), "''");
        QVERIFY(!readFile(layout).contains("R0001"));
        // The job a run hands it is what prints.
        saved.dictionary().Set("DataSource",
                               Dictionary::quoted(ORDEXA_SOURCE_DIR "/examples/groepen/omzet.kvx"));
        saved.PrepareReport();
        const QStringList printed = fixture::allTexts(saved.prepared());
        QVERIFY2(printed.contains("Meijer A") && !printed.contains("Bakkerij De Gouden Korrel"),
                 qPrintable(printed.join('|')));
    }

    // The sample job is remembered per layout in the designer's preferences, and chosen or
    // cleared from the File menu.
    void sampleJobIsRememberedPerLayout() {
        const QString layout = m_dir.filePath("onthouden.kvf");
        writeLayoutWithVariable(layout, "DataSource", "''");
        DesignerPreferences preferences;
        {
            Designer designer(nullptr, &preferences);
            QVERIFY(designer.window->openLayout(layout));
            designer.dialogs.jobFile = ORDEXA_SOURCE_DIR "/examples/groepen/omzet.kvx";
            designer.window->command("sample-job")->trigger();
            QCOMPARE(designer.window->document().sampleJob(), designer.dialogs.jobFile);
        }
        QCOMPARE(preferences.sampleJob(layout), ORDEXA_SOURCE_DIR "/examples/groepen/omzet.kvx");
        {
            Designer designer(nullptr, &preferences);
            QVERIFY(designer.window->openLayout(layout));
            QCOMPARE(designer.window->document().sampleJob(), preferences.sampleJob(layout));
            designer.window->command("no-sample-job")->trigger();
            QCOMPARE(designer.window->document().sampleJob(), "");
        }
        QCOMPARE(preferences.sampleJob(layout), "");
    }

    // The "SQL" property opens the SQL text editor: OK is one undo step that marks the layout
    // modified; Cancel changes nothing, even after a run in the builder.
    void sqlThroughTheInspector() {
        DataDesigner designer;
        TfrKVNQuery* query = queryOnDatabase(designer, "SELECT naam FROM klanten");
        // Takes the present state as the saved one. The modified flag then tells of the SQL edit
        // alone, and undoing that edit clears it again.
        designer.window->document().undoStack().setClean();
        const int before = designer.steps();

        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& editor = static_cast<querybuilder::TfrDBSQLEditorForm&>(dialog);
            QCOMPARE(editor.sql(), "SELECT naam FROM klanten");
            editor.Memo->setPlainText("SELECT naam, plaats\nFROM klanten");
            editor.OkBtn->click();
        });
        designer.openEditor("SQL");
        QCOMPARE(query->sql(), "SELECT naam, plaats\nFROM klanten");
        // Counts the lines of the SQL: "SELECT naam, plaats" and "FROM klanten" make 2.
        QCOMPARE(query->property("SQL.Count").toInt(), 2);
        // The editor's OK stores a builder state along with the text, in the same undo step; the
        // undo below must empty it again.
        QVERIFY(!query->builderState().isEmpty());
        QVERIFY(designer.window->document().isModified());
        QVERIFY(designer.window->isWindowModified());
        QCOMPARE(designer.steps(), before + 1);
        designer.window->command("undo")->trigger();
        QCOMPARE(query->sql(), "SELECT naam FROM klanten");
        QVERIFY(query->builderState().isEmpty());
        QVERIFY(!designer.window->document().isModified());
        designer.window->command("redo")->trigger();
        QCOMPARE(query->sql(), "SELECT naam, plaats\nFROM klanten");

        // Cancel after a run in the builder, whose OK changed the editor's text.
        const QString state = query->builderState();
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& editor = static_cast<querybuilder::TfrDBSQLEditorForm&>(dialog);
            // Opens the builder while this step is still running, and the builder takes the next
            // step in the queue. When the click returns, the builder's OK has already put its SQL
            // into this editor's text.
            editor.SQLBtn->click();
            QVERIFY(editor.sql().contains("orders"));
            editor.CancelBtn->click();
        });
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& builder = static_cast<querybuilder::Tzrfr_KVNDBSQLEditorForm&>(dialog);
            builder.addTable("orders");
            // Runs the query inside the builder only; the rows land in its grid and the report's
            // query is left alone.
            builder.btnExecute->click();
            QCOMPARE(builder.DBGrid->grid()->model()->rowCount(), 9);
            builder.OkBtn->click();
        });
        const int after = designer.steps();
        designer.openEditor("SQL");
        QVERIFY(designer.prompts.steps.empty());
        // Text, builder state and step count are all checked, since the builder's OK reached only
        // the editor and the editor was then cancelled.
        QCOMPARE(query->sql(), "SELECT naam, plaats\nFROM klanten");
        QCOMPARE(query->builderState(), state);
        QCOMPARE(designer.steps(), after);
        QVERIFY(designer.prompts.errors.isEmpty());
    }

    // Ticking Active on SQL that fails: one box, the query's own "Error:" box with the error
    // icon, and the tick goes off again.
    void failingActiveShowsOneErrorBox() {
        RecordedBoxes boxes;
        DataDesigner designer;
        TfrKVNQuery* query = queryOnDatabase(designer, "SELECT naam FROM nergens");
        designer.select(query);
        designer.check("Active", true);
        QCOMPARE(boxes.errors.size(), 1);
        QVERIFY2(boxes.errors.front().startsWith("Error:\n") && boxes.errors.front().contains("nergens"),
                 qPrintable(boxes.errors.front()));
        QVERIFY(boxes.others.isEmpty());
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join("; ")));
        QVERIFY(!query->isOpen());
        QVERIFY(!qobject_cast<QCheckBox*>(designer.inspector().fieldOf("Active"))->isChecked());
    }

    // An open query that gets new SQL closes; undo gives back the old SQL and opens it again.
    void openQueryFollowsUndo() {
        DataDesigner designer;
        TfrKVNQuery* query = queryOnDatabase(designer, "SELECT naam FROM klanten");
        designer.select(query);
        designer.check("Active", true);
        QCOMPARE(designer.fieldsOf("_ADOQuery1"), QStringList({"naam"}));
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& editor = static_cast<querybuilder::TfrDBSQLEditorForm&>(dialog);
            editor.Memo->setPlainText("SELECT nummer FROM orders");
            editor.OkBtn->click();
        });
        designer.openEditor("SQL");
        QVERIFY(!query->isOpen());
        QVERIFY(designer.fieldsOf("_ADOQuery1").isEmpty());
        // One undo brings back both the old SQL and the open state, so the closing belongs to the
        // same step as the edit.
        designer.window->command("undo")->trigger();
        QCOMPARE(query->sql(), "SELECT naam FROM klanten");
        QVERIFY(query->isOpen());
        QCOMPARE(designer.fieldsOf("_ADOQuery1"), QStringList({"naam"}));
        designer.window->command("redo")->trigger();
        // Redo closes the query again, just as the edit did.
        QVERIFY(!query->isOpen());
        QCOMPARE(normalised(query->sql()), "SELECT nummer FROM orders");
    }

    // While designing, parameters hold placeholders by type, whatever their expressions say; the
    // parameter dialog is one undo step, and its Cancel puts back what it changed.
    void parametersInTheDesigner() {
        DataDesigner designer;
        TfrKVNQuery* query = queryOnDatabase(designer, "SELECT :d AS d, :t AS t, :n AS n");
        // Each line of "Params" describes one parameter, its parts split by bars, with the name
        // first and the expression last. The expressions use a variable and a function that this
        // report does not have, so the query can open without errors only if they are not
        // evaluated.
        designer.window->document().setProperties(
            {{query, "Params", "d|3|1|[Unknown] + 1\nt|9|1|NoSuchFunction()\nn|8|1|[Stad]"}});
        designer.select(query);
        designer.check("Active", true);
        QVERIFY2(designer.dialogs.errors.isEmpty(), qPrintable(designer.dialogs.errors.join("; ")));
        const data::Dataset* rows = designer.report.findDataset("_ADOQuery1");
        // The placeholders are midnight for t, 0 for n and 1 January 2001 for d.
        QVERIFY(rows->fieldByName("t").value().toString().startsWith("00:00"));
        QCOMPARE(rows->fieldByName("n").value().toString(), "0");
        QVERIFY(rows->fieldByName("d").value().toString().startsWith("2001-01-01"));

        const QString params = query->property("Params").toString();
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& form = static_cast<TfrKVNParamsForm&>(dialog);
            QCOMPARE(form.names()->count(), 3);
            form.names()->setCurrentRow(2);
            // Changes the type of n, the third parameter, so that the Cancel below has something
            // to put back.
            form.types()->setCurrentIndex(int(ParamType::Integer));
            form.reject();
        });
        const int before = designer.steps();
        designer.openEditor("Params");
        QCOMPARE(query->property("Params").toString(), params);
        QCOMPARE(designer.steps(), before);

        // Answers the expression question that the "..." button raises through `dialogs`; the form
        // itself is still worked by the step in `prompts`.
        designer.dialogs.texts << "[Stad] + 'x'";
        designer.prompts.steps.push_back([](QDialog& dialog) {
            auto& form = static_cast<TfrKVNParamsForm&>(dialog);
            form.names()->setCurrentRow(2);
            // The button is found by its label among the form's push buttons.
            for (QPushButton* button : form.findChildren<QPushButton*>())
                if (button->text() == "...")
                    button->click();
            QCOMPARE(form.expression()->text(), "[Stad] + 'x'");
            form.accept();
        });
        designer.openEditor("Params");
        QCOMPARE(query->parameters()[2].expression, "[Stad] + 'x'");
        // `before` still serves here, because the cancelled form added no step.
        QCOMPARE(designer.steps(), before + 1);
        designer.window->command("undo")->trigger();
        QCOMPARE(query->property("Params").toString(), params);
    }

    // A parameter the SQL names but no one gave a value is in the layout check, not first in a
    // failed run; a double click on it shows the query, on its dialog page. Given its value, the
    // finding goes.
    void parameterWithoutAValueIsChecked() {
        DataDesigner designer;
        TfrKVNQuery* query = queryOnDatabase(designer, "SELECT naam FROM klanten WHERE plaats = :plaats");
        designer.clickTab(0);
        designer.key(Qt::Key_F7);
        LayoutCheckPanel& check = designer.window->layoutCheck();
        QTreeWidget& list = check.list();
        QCOMPARE(list.topLevelItem(0)->text(0), query->name());
        QCOMPARE(
            list.topLevelItem(0)->text(1),
            "parameter :plaats has no value: give it an expression, or its value from the master data set");
        Q_EMIT list.itemDoubleClicked(list.topLevelItem(0), 0);
        QCOMPARE(designer.canvas().selection(), QList<ReportComponent*>({query}));
        QCOMPARE(designer.canvas().page()->kind(), ReportPage::Kind::Dialog);
        designer.window->document().setProperties({{query, "Params", "plaats|8|1|'Ede'"}});
        QTRY_VERIFY(std::none_of(
            check.findings().cbegin(), check.findings().cend(),
            [](const LayoutFinding& finding) { return finding.severity == LayoutFinding::Severity::Error; }));
    }
};

// Writes the main function with a widget application. The moc file below is included because the
// test class, with its Q_OBJECT, is declared in this source file.
QTEST_MAIN(TestDataObjectDesign)
#include "test_dataobjectdesign.moc"
