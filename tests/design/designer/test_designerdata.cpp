/*
 * Exercises the designer's data layer against in-memory layouts, with no window involved. Most
 * checks follow one pattern: build a report and its document, act through the dictionary, the
 * editor or a drop, then read the result back from the report and count the undo steps. The tests
 * share a small layout whose file object supplies the data set that expressions and bands refer to
 * by name. A layout is built inside the test that uses it, so edits in one test do not reach
 * another.
 */
#include "data/dataset.h"
#include "design/designercore/datadictionary.h"
#include "design/designercore/datadrops.h"
#include "design/designercore/designgeometry.h"
#include "design/designercore/dictionaryeditor.h"
#include "design/designercore/expressioncheck.h"
#include "designerfixture.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"

#include <QTest>

using namespace designerfixture;

namespace {

// The macro has to expand to a string literal, because it is joined with the path at compile time.
const QString kJobFile = QStringLiteral(ORDEXA_SOURCE_DIR "/examples/factuur/R0001.kvx");

// A layout with a file object reading the invoice job, open, and a report page with a data band.
struct InvoiceLayout {
    // Declaration order matters here: members are initialised from top to bottom, so the report
    // exists before the document that takes it and before the page pointer read from it. The raw
    // pointers lead into this report and hold only as long as the struct lives.
    Report report;
    LayoutDocument document{report};
    ReportPage* page = report.pages().front().get();
    Band* data = nullptr;
    ReportObject* file = nullptr;

    InvoiceLayout() {
        // The report page already stands at the front, so this dialog becomes pages()[1], which
        // the drop test relies on.
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        file = document.insertObject({dialog, nullptr}, "TfrKVNFile", QRectF(0, 0, 30, 30));
        // The file name comes before Active in the list, so the object knows which job to read
        // when it is opened.
        document.setProperties({{file, "TableName", kJobFile}, {file, "Active", true}});
        data = document.insertBand(*page, BandType::MasterData);
        // The band finds its data by name: an underscore followed by the file object's name.
        // Renaming the object therefore changes the name of the data set too.
        document.setProperties({{data, "DataSet", "_ADOFileTable1"}});
        // Building the layout has left undo steps behind. Clearing them lets a test count its own
        // edits from zero.
        document.undoStack().clear();
    }
};

// Keeps the order of the fields, so a caller can compare a slice by position.
QStringList fieldNames(const DataDictionary::Dataset& dataset) {
    QStringList names;
    for (const data::FieldDef& field : dataset.fields)
        names << field.name;
    return names;
}

} // namespace

// The designer's data side without windows: what a layout offers its expressions, the
// variables' edits, the expression check, and what dropping data on a page makes.
class TestDesignerData : public QObject {
    Q_OBJECT

    const dataobjects::TfrKVNComponents m_dataObjects;

private Q_SLOTS:
    // Qt Test runs this slot once before the test functions, so the report functions are
    // registered by the time a test asks for the function categories.
    void initTestCase() { design::registerReportFunctions(); }

    // The data objects' data sets with their fields; a disabled data set such as the job's
    // "tbl" nowhere, even when the report holds it.
    void offeredData() {
        InvoiceLayout layout;
        layout.report.addDataset("tbl", std::make_shared<data::MemoryDataset>(std::vector<data::FieldDef>{
                                            {"Klant", data::FieldType::String, 40}}));
        // The list holds "TBL" while the data set was added as "tbl", so this also checks that
        // disabling ignores letter case.
        layout.report.dictionary().DisabledDatasets() << "TBL";
        layout.report.dictionary().Set("Password", "'geheim'");
        const DataDictionary dictionary(layout.report);
        const QList<DataDictionary::Dataset> datasets = dictionary.datasets();
        QCOMPARE(datasets.size(), qsizetype(1));
        QCOMPARE(datasets[0].name, "_ADOFileTable1");
        // Takes the three names at indexes 4 to 6, which pins the order of the fields as well as
        // their presence.
        QCOMPARE(fieldNames(datasets[0]).mid(4, 3), QStringList({"Klant", "Adres", "Plaats"}));
        // Both names are written in another letter case than the layout uses, so the lookup must
        // ignore case for the data set and for the field.
        QCOMPARE(dictionary.field("_adofiletable1", "PRIJS")->type, data::FieldType::Currency);
        QVERIFY(!dictionary.field("tbl", "Klant"));
        // The file object, placed before it had a file, brought the variable DataSource.
        QCOMPARE(dictionary.variables().back().name, "Password");
        QCOMPARE(DataDictionary::systemValues(),
                 QStringList({"DATE", "TIME", "PAGE#", "TOTALPAGES", "LINE#"}));

        // A closed data object is offered without fields; it follows its object's name.
        layout.document.setProperties({{layout.file, "Active", false}});
        // A new DataDictionary is built after each change, so the check reads the layout as it
        // stands now. The data set must still be listed, or front() would have nothing to return.
        QVERIFY(DataDictionary(layout.report).datasets().front().fields.empty());
        layout.document.rename(*layout.file, "Job");
        QCOMPARE(DataDictionary(layout.report).datasets().front().name, "_Job");
    }

    // The program's own functions under "Korvane": all nineteen, with their help texts exactly.
    void korvaneFunctions() {
        // The order of this list counts: entries are compared by index with the registered
        // functions, so a function added or moved there has to be added or moved here as well.
        const QList<std::pair<QString, QString>> expected = {
            {"zrABS", "zrABS( <val> ) / return absolute value"},
            {"zrDATE2YMD", "zrDATE2YMD( <val> ) / convert date-string to YYYYMMDD (for use with SQL)"},
            {"zrYMD2DATE", "zrYMD2DATE( <val> ) / convert YYYYMMDD string to date-string"},
            {"zrREPORTFILENAME", "zrREPORTFILENAME() / Report filename"},
            {"zrSAVEREPORT", "zrSAVEREPORT()     / Save complete report (with modified variables)"},
            {"zrNUMBER", "zrNUMBER(<string>) / convert <string> to number."},
            {"zrINSERTSPACES", "zrINSERTSPACES(<string>) / Add 1 space between every character in <string>"},
            {"zrSTRREMOVE", "zrSTRREMOVE(<string>,<charsToRemove>) / Remove all occurences of all chars in "
                            "<charstoremove> from <string>"},
            {"zrSTRREPLACE", "zrSTRREPLACE(<string>,<stringToSearch>,<replacementString>) / replace all "
                             "occurences of <stringToSearch> in <string> with <replacementString>"},
            {"zrSTRLEFTFILL", "zrSTRLEFTFILL( <minimum number of chars>, <fill char> , <val>)"},
            {"zrISNUMBER", "zrISNUMBER(<val>) / returns TRUE if <val> is a valid number"},
            {"zrINT64ACC", "zrINT64ACC( <val> ) / set internal INT64 Accumulator"},
            {"zrINT64ADD", "zrINT64ADD(<string1> ) / INT64 numeric add string1 to internal Accumulator and "
                           "return result as string "},
            {"zrINT64ERROR", "zrINT64ERROR() // returns internal error status for 64bit functions and "
                             "zrIsNumber function, and resets it to False."},
            {"zrINIFILE", "zrINIFILE(<FileName>) / Setup Ini object"},
            {"zrINIREADFLOAT", "zrINIREADFLOAT(<Section>,<Value>,<Default>) / Read from inifile"},
            {"zrINIREADSTRING", "zrINIREADSTRING(<Section>,<Value>,<Default>) / Read from inifile"},
            {"zrINICLEAR", "zrINICLEAR() / Clear memory used by inifile"},
            {"zrINIWRITESTRING", "zrINIWRITESTRING(<Section>,<ParamName>,<Value>) // Write to inifile"},
        };
        const QList<FunctionCategory> categories = DataDictionary::functionCategories();
        const auto korvane =
            std::find_if(categories.begin(), categories.end(),
                         [](const FunctionCategory& category) { return category.name == "Korvane"; });
        // Must pass before the iterator is used; a failed check leaves the test function at once.
        // The size check that follows likewise keeps the loop's index within the functions.
        QVERIFY(korvane != categories.end());
        QCOMPARE(korvane->functions.size(), qsizetype(19));
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(korvane->functions[i].name, expected[i].first);
            QCOMPARE(korvane->functions[i].help, expected[i].second);
        }
        // The help cut into the call and what it does; "//" separates too.
        const FunctionEntry& error = korvane->functions[13];
        // The help reads "zrINT64ERROR() // returns internal error status ...": the part before
        // the separator becomes the syntax, the rest the description. Empty parentheses mean no
        // arguments, while the "<val>" in the help of zrABS means there are some.
        QCOMPARE(error.syntax, "zrINT64ERROR()");
        QVERIFY(error.description.startsWith("returns internal error status"));
        QVERIFY(!error.takesArguments);
        QVERIFY(korvane->functions[0].takesArguments);
        // The engine's own categories come first, each once.
        QCOMPARE(categories.front().name, "Other");
        QCOMPARE(std::count_if(categories.begin(), categories.end(),
                               [](const FunctionCategory& category) { return category.name == "String"; }),
                 std::ptrdiff_t(1));
    }

    void syntaxProblems_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("memoText");
        // Positions count from zero. A problem at the end of the text gets the text's length: "1
        // +" has three characters and the missing operand is reported at 3.
        QTest::addColumn<int>("position"); // -2: no problem
        QTest::newRow("blank") << "" << false << -2;
        QTest::newRow("sum") << "[BTW] * 2 + _Job.\"Prijs\"" << false << -2;
        QTest::newRow("operand missing") << "1 +" << false << 3;
        QTest::newRow("unclosed call") << "IF(1, 2" << false << 7;
        QTest::newRow("bad character") << "1 ? 2" << false << 2;
        QTest::newRow("memo fine") << "Totaal [Total amount] van [PAGE#]" << true << -2;
        // The position counts in the whole memo text, not within the bracket. The second "[" is at
        // 14, so "1 +" fills 15 to 17 and the operand is missed at 18, where the "]" stands.
        QTest::newRow("memo, second expression") << "Totaal [1] en [1 +] eind" << true << 18;
        QTest::newRow("memo, open bracket is text") << "Totaal [1 +" << true << -2;
    }

    // Runs once for each row of the data function above; the names fetched must match its column
    // names.
    void syntaxProblems() {
        QFETCH(QString, text);
        QFETCH(bool, memoText);
        QFETCH(int, position);
        const auto problem = memoText ? memoTextProblem(text) : expressionProblem(text);
        if (position == -2) {
            // The message is read only when there is a problem, since the description may be
            // evaluated even when the check passes.
            QVERIFY2(!problem, qPrintable(problem ? problem->message : QString()));
            return;
        }
        QVERIFY(problem);
        QCOMPARE(problem->position, qsizetype(position));
        // The message counts from one, unlike the position field: a problem at 3 reads "syntax
        // error at position 4: ".
        QVERIFY2(problem->message.startsWith(QString("syntax error at position %1: ").arg(position + 1)),
                 qPrintable(problem->message));
    }

    // Each edit one undo step; names and expressions the engine would not take are refused
    // with the reason and change nothing.
    void variables() {
        Report report;
        LayoutDocument document(report);
        DictionaryEditor editor(document);
        // Set directly in the dictionary and not through the editor, so it makes no undo step and
        // is still there after everything has been undone.
        report.dictionary().Set("Password", "'geheim'");
        editor.add("BTW", "21");
        editor.add("Total amount");
        editor.rename("btw", "Tarief");
        editor.setExpression("TARIEF", "[Total amount] * 0.21");
        // Two additions, one rename and one new expression make four steps. The rename and the
        // expression name their variable in another letter case, so finding a variable ignores
        // case.
        QCOMPARE(document.undoStack().count(), 4);
        QCOMPARE(report.dictionary().variables().size(), size_t(3));
        QCOMPARE(report.dictionary().variables()[1].name, "Tarief");
        QCOMPARE(report.dictionary().Get("Tarief"), "[Total amount] * 0.21");

        // Pairs an edit with the exact message it must raise. The edits run in turn on the same
        // dictionary, so one that slipped through would also disturb the checks after it.
        const std::pair<std::function<void()>, QString> refused[] = {
            {[&] { editor.add(" "); }, "A variable needs a name"},
            {[&] { editor.add("password"); }, "The layout already has a variable named password"},
            {[&] { editor.add("a[b]"); }, "'a[b]': a variable's name holds no ["},
            {[&] { editor.add(" BTW"); }, "' BTW': a variable's name neither starts nor ends with a blank"},
            {[&] { editor.rename("Tarief", "Password"); },
             "The layout already has a variable named Password"},
            {[&] { editor.setExpression("Tarief", "1 +"); },
             "Variable Tarief: syntax error at position 4: an operand is missing"},
            {[&] { editor.remove("Onbekend"); }, "The layout has no variable named Onbekend"},
        };
        for (const auto& [edit, message] : refused) {
            try {
                edit();
                QFAIL(qPrintable("not refused: " + message));
            } catch (const Exception& error) {
                QCOMPARE(error.message(), message);
            }
        }
        // Still four: a refused edit leaves no step on the undo stack, not even an empty one.
        QCOMPARE(document.undoStack().count(), 4);
        // A change of letter case is a rename like any other.
        editor.rename("tarief", "TARIEF");
        // The search for a duplicate name must not count the variable itself, or "TARIEF" would be
        // refused because "tarief" already exists.
        QCOMPARE(report.dictionary().variables()[1].name, "TARIEF");

        editor.remove("Password");
        QCOMPARE(report.dictionary().IndexOf("Password"), -1);
        // The first undo brings Password back, at its old place in front; the second turns TARIEF
        // into Tarief again.
        document.undoStack().undo();
        document.undoStack().undo();
        QCOMPARE(report.dictionary().variables().front().name, "Password");
        QCOMPARE(report.dictionary().variables()[1].name, "Tarief");
        while (document.undoStack().canUndo())
            document.undoStack().undo();
        // Only Password remains, the variable that was set outside the undo stack, and with all
        // steps undone the document counts as unmodified.
        QCOMPARE(report.dictionary().variables().size(), size_t(1));
        QVERIFY(!document.isModified());
    }

    void dataItemsTravel() {
        const DataItem field{DataItem::Kind::Field, "_Job", "Klant"};
        // A field must survive the trip through its mime form unchanged, as that form is what a
        // drag carries.
        QVERIFY(DataItem::fromMime(field.toMime()) == field);
        QCOMPARE(field.expression(), "_Job.\"Klant\"");
        QCOMPARE(field.memoText(), "[_Job.\"Klant\"]");
        const DataItem variable{DataItem::Kind::Variable, {}, "Total amount"};
        // A variable with a blank in its name is already bracketed as an expression, so the memo
        // text must not add a second pair.
        QCOMPARE(variable.expression(), "[Total amount]");
        QCOMPARE(variable.memoText(), "[Total amount]");
        QCOMPARE((DataItem{DataItem::Kind::SystemValue, {}, "PAGE#"}).memoText(), "[PAGE#]");
        QCOMPARE((DataItem{DataItem::Kind::Function, {}, "zrABS"}).expression(), "zrABS()");
        // Foreign or empty data yields no item instead of a half-filled one.
        QVERIFY(!DataItem::fromMime("garbage"));
        QVERIFY(!DataItem::fromMime({}));
    }

    // A field onto a band: a memo bound to it, as wide as the field, on the grid. Onto a memo:
    // its text gets the field. A data set onto the page: a data band for it, the next level down.
    void drops() {
        InvoiceLayout layout;
        const CanvasLayout canvas(*layout.page, 1.5);
        const CanvasLayout::Strip& strip = *canvas.stripOf({layout.page, layout.data});
        // Two millimetres in points, about 5.67, at 72 points to the inch of 25.4 mm.
        const double grid = 2 * 72 / 25.4;
        // The offset is in page points and is scaled to the canvas before being added to the
        // corner of the band's body.
        const QPointF point = strip.body.topLeft() + QPointF(31, 2) * canvas.scale();
        const QList<ReportComponent*> dropped = dropDataItem(
            layout.document, canvas, point, {DataItem::Kind::Field, "_ADOFileTable1", "Omschrijving"}, grid);
        QCOMPARE(dropped.size(), qsizetype(1));
        auto* memo = static_cast<ReportObject*>(dropped.front());
        QCOMPARE(memo->className(), "Memo");
        QCOMPARE(memo->property("Text").toString(), "[_ADOFileTable1.\"Omschrijving\"]");
        // 31 points is about 5.47 grid steps, so the left edge lands on step 5, about 28.35
        // points; 2 points down falls back to 0.
        QCOMPARE(memo->rect().topLeft(), QPointF(roundedPoints(5 * grid), 0));
        QCOMPARE(memo->rect().width(), fieldMemoWidth({"Omschrijving", data::FieldType::String, 0}));
        QCOMPARE(layout.data->objects().size(), size_t(1));
        QCOMPARE(layout.document.undoStack().count(), 1);
        QVERIFY(fieldMemoWidth({"Naam", data::FieldType::String, 40}) >
                fieldMemoWidth({"Nr", data::FieldType::Integer, 0}));

        // The canvas is laid out anew because the first one was made before the memo existed.
        // Dropping on the memo's centre appends to its text and creates no second object.
        dropDataItem(layout.document, CanvasLayout(*layout.page, 1.5),
                     CanvasLayout(*layout.page, 1.5).objectRect(*memo).center(),
                     {DataItem::Kind::Field, "_ADOFileTable1", "Aantal"}, grid);
        QCOMPARE(memo->property("Text").toString(),
                 "[_ADOFileTable1.\"Omschrijving\"][_ADOFileTable1.\"Aantal\"]");
        QCOMPARE(layout.data->objects().size(), size_t(1));

        const QList<ReportComponent*> band =
            dropDataItem(layout.document, CanvasLayout(*layout.page, 1.5), QPointF(5, 5),
                         {DataItem::Kind::Dataset, "_ADOFileTable1", "_ADOFileTable1"}, grid);
        // value(0) gives a null pointer for an empty list and the cast passes null on, so a drop
        // that made nothing fails at the check below and does not crash.
        auto* detail = dynamic_cast<Band*>(band.value(0));
        QVERIFY(detail);
        // The page already has a master band, so the new band becomes its detail level.
        QCOMPARE(detail->type(), BandType::DetailData);
        QCOMPARE(detail->dataSet(), "_ADOFileTable1");
        QCOMPARE(layout.document.undoStack().count(), 3);
        // Takes away only the detail band, the last of three steps. The memo with both fields
        // stays for the report run below.
        layout.document.undoStack().undo();
        QCOMPARE(layout.page->bands().size(), size_t(1));

        // The memo prints the job's rows.
        layout.report.PrepareReport();
        QVERIFY2(layout.report.errors().isEmpty(), qPrintable(layout.report.errors().join('\n')));

        // Nothing takes data on a dialog page, nor off the bands.
        QVERIFY_THROWS_EXCEPTION(
            Exception, dropDataItem(layout.document, CanvasLayout(*layout.report.pages()[1], 1),
                                    QPointF(40, 40), {DataItem::Kind::SystemValue, {}, "PAGE#"}, grid));
        // The same corner region accepts a data set, which makes its own band, but a system value
        // needs a band to land on and is refused.
        QVERIFY_THROWS_EXCEPTION(Exception,
                                 dropDataItem(layout.document, CanvasLayout(*layout.page, 1), QPointF(2, 2),
                                              {DataItem::Kind::SystemValue, {}, "PAGE#"}, grid));
    }
};

// Supplies main() and runs the private slots as tests. The moc file is included after it because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDesignerData)
#include "test_designerdata.moc"
