/*
 * Drives the layout document, the recent-file list, the property descriptions and the object
 * registry through their public calls, with no window involved. A LayoutDocument works on a Report
 * the test owns, so each test edits or opens through the document and then looks at both: the
 * document for its modified flag and display name, the report for pages, bands and file name.
 * Files are written into one temporary directory shared by the tests, which is why each test picks
 * its own file names. The tests named with _data fill the rows that the slot of the same name then
 * runs once per row.
 */
#include "design/designercore/designdrawing.h"
#include "design/designercore/layoutpassword.h"
#include "design/designercore/recentfiles.h"
#include "designerfixture.h"
#include "engine/model/band.h"
#include "runtime/dataobjects/kvncomponents.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QTest>

using namespace designerfixture;

// Columns of a data table go through Qt's meta-type system, so the kind must be declared there
// before addColumn and QFETCH can carry it. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(ordexa::engine::PropertyKind)

namespace {
// Answers with a code that differs from the 'geheim' used below, so a guarded layout is refused,
// and counts how often the refusal is reported.
class RefusingQuestions : public AccessCodeQuestions {
public:
    QString askAccessCode(const QString&, const QString&) override { return "fout"; }
    void accessCodeRefused() override { ++refusals; }
    int refusals = 0;
};
} // namespace

// Layout files in the designer: opened and saved unchanged they stay the same bytes; saving is
// atomic; the recent-file list; what the inspector learns about each property.
class TestLayoutFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A member rather than a local, so that it lives through all the slots: the metadata and
    // palette tests expect the TfrKVN classes among the object classes.
    const dataobjects::TfrKVNComponents m_dataObjects;

private Q_SLOTS:
    void examplesRoundTripByteForByte_data() {
        QTest::addColumn<QString>("path");
        // The folder macro must expand to a string literal, because the compiler joins it to
        // "/examples".
        QDirIterator it(ORDEXA_SOURCE_DIR "/examples", {"*.kvf"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // The row is named after the bare file name to keep the output short; the full path
            // travels as the data.
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << path;
        }
    }

    void examplesRoundTripByteForByte() {
        QFETCH(QString, path);
        Report report;
        LayoutDocument document(report);
        QVERIFY(document.open(path));
        // Loading fills the report but must not count as an edit.
        QVERIFY(!document.isModified());
        // The copy keeps the file name but goes to the temporary directory, so the examples are
        // never written to and the display name can be compared with the original's.
        const QString saved = m_dir.filePath(QFileInfo(path).fileName());
        document.saveAs(saved);
        QCOMPARE(readFile(saved), readFile(path));
        // Saving under another path moves the report to that path; the display name is the same
        // path without its folder.
        QCOMPARE(report.FileName(), saved);
        QCOMPARE(document.displayName(), QFileInfo(path).fileName());
    }

    void savingIsAtomicAndKeepsTheName() {
        Report report;
        LayoutDocument document(report);
        // A folder of its own, because the listing below has to show what this save left behind
        // and nothing from the other tests.
        QDir().mkpath(m_dir.filePath("atomic"));
        const QString path = m_dir.filePath("atomic/nieuw.kvf");
        // The target already exists, so the save has to replace a file and not just create one.
        writeFile(path, "oud");
        // Taking the front page needs a page to be there: a LayoutDocument built on a new Report
        // provides one, while a bare Report has none.
        document.insertBand(*report.pages().front(), BandType::MasterData);
        QVERIFY(document.isModified());
        document.saveAs(path);
        QVERIFY(!document.isModified());
        // A temporary file left beside the target would turn up here as a second entry.
        QCOMPARE(QDir(m_dir.filePath("atomic")).entryList(QDir::Files), QStringList({"nieuw.kvf"}));
        // Read back into a second report, so the band counted is the one on disk and not the one
        // still in memory.
        Report reloaded;
        QVERIFY(reloaded.LoadFromFile(path));
        QCOMPARE(reloaded.pages().front()->bands().size(), size_t(1));
        // A folder that cannot be written: an error, and the layout stays modified and untitled...
        document.insertBand(*report.pages().front(), BandType::PageFooter);
        // Nothing can be created under /proc on Linux, not even by root, so this fails whatever
        // user runs the test.
        QVERIFY_THROWS_EXCEPTION(Exception, document.saveAs("/proc/nergens/x.kvf"));
        QVERIFY(document.isModified());
        // The report still carries the path of the save that succeeded, not the one that was
        // refused.
        QCOMPARE(report.FileName(), path);
    }

    // Opening what cannot be opened leaves the layout being edited as it was.
    void openingFailures() {
        // Three ways to fail are tried on one edited document, and its state is checked once after
        // the last: an unknown page class and a missing file throw, a refused code makes open
        // return false.
        Report report;
        LayoutDocument document(report);
        document.insertBand(*report.pages().front(), BandType::MasterData);
        const QString damaged = m_dir.filePath("kapot.kvf");
        // The XML is well formed and just the page class is unknown, so the error has to come from
        // reading the layout, not from the XML syntax.
        writeFile(damaged, "<layout version=\"1\"><page class=\"Vreemd\"/></layout>");
        QVERIFY_THROWS_EXCEPTION(ELayoutError, document.open(damaged));
        QVERIFY_THROWS_EXCEPTION(EFOpenError, document.open(m_dir.filePath("weg.kvf")));
        const QString guarded = m_dir.filePath("beschermd.kvf");
        writeLayoutWithVariable(guarded, "Password", "'geheim'");
        RefusingQuestions questions;
        QVERIFY(!document.open(guarded, &questions));
        QCOMPARE(questions.refusals, 1);
        // The one band inserted at the start is still there and still counts as unsaved work.
        QCOMPARE(report.pages().front()->bands().size(), size_t(1));
        QVERIFY(document.isModified());
    }

    void recentFiles() {
        QStringList stored;
        // The list keeps its entries through these two functions, one to read and one to store.
        // Both hold a reference to the local list, which therefore has to be declared first and
        // outlive the object.
        RecentFiles recent([&] { return stored; }, [&](const QStringList& files) { stored = files; });
        for (int i = 0; i < 10; ++i)
            recent.add(QString("/l/%1.kvf").arg(i));
        // Added a second time, a path moves to the front and does not appear twice.
        recent.add("/l/3.kvf");
        QCOMPARE(recent.files().size(), RecentFiles::kMaximum);
        QCOMPARE(recent.files().front(), "/l/3.kvf");
        QCOMPARE(recent.files().count("/l/3.kvf"), 1);
        // With 3 gone, the last path the loop added, 9, is the newest again.
        recent.remove("/l/3.kvf");
        QCOMPARE(recent.files().front(), "/l/9.kvf");
    }

    // Every object kind describes its properties for the inspector.
    void propertyMetadata_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("property");
        QTest::addColumn<PropertyKind>("kind");
        QTest::addColumn<QString>("extra"); // choices or editor
        QTest::newRow("memo text") << "Memo"
                                   << "Text" << PropertyKind::ExpressionText << "";
        QTest::newRow("memo left") << "Memo"
                                   << "Left" << PropertyKind::Length << "";
        // A dotted name addresses one part of a compound property, and each part has its own kind:
        // Bold is a font part, Color a colour.
        QTest::newRow("memo font") << "Memo"
                                   << "Font.Bold" << PropertyKind::FontPart << "";
        QTest::newRow("memo colour") << "Memo"
                                     << "Font.Color" << PropertyKind::Color << "";
        QTest::newRow("memo alignment") << "Memo"
                                        << "Alignment" << PropertyKind::Choice << "Left,Center,Right,Justify";
        QTest::newRow("frame style") << "Line"
                                     << "FrameStyle" << PropertyKind::Choice << "Solid,Dash,Dot";
        QTest::newRow("script") << "Shape"
                                << "OnBeforePrint" << PropertyKind::Script << "";
        QTest::newRow("picture") << "Picture"
                                 << "Picture" << PropertyKind::Picture << "";
        QTest::newRow("sub-report page") << "SubReport"
                                         << "Page" << PropertyKind::ComponentName << "ReportPage";
        QTest::newRow("barcode rotation") << "BarCode"
                                          << "Rotation" << PropertyKind::Choice << "0,90,180,270";
        QTest::newRow("check box") << "CheckBox"
                                   << "Expression" << PropertyKind::Expression << "";
        QTest::newRow("chart data set") << "Chart"
                                        << "DataSet" << PropertyKind::DataSetName << "";
        QTest::newRow("round rect shadow") << "RoundRect"
                                           << "ShadowWidth" << PropertyKind::Length << "";
        QTest::newRow("combo items") << "ComboBoxControl"
                                     << "Items" << PropertyKind::MultiLineText << "";
        QTest::newRow("button result") << "ButtonControl"
                                       << "ModalResult" << PropertyKind::Choice << "None,OK,Cancel";
        QTest::newRow("query SQL") << "TfrKVNQuery"
                                   << "SQL" << PropertyKind::MultiLineText << "SQL";
        QTest::newRow("query params") << "TfrKVNQuery"
                                      << "Params" << PropertyKind::MultiLineText << "Params";
        QTest::newRow("table database") << "TfrKVNTable"
                                        << "Database" << PropertyKind::ComponentName << "TfrKVNDatabase";
        // For a component name the extra text lists the classes that may be chosen; their order
        // counts, as the joined text is compared whole.
        QTest::newRow("table master")
            << "TfrKVNTable"
            << "MasterSource" << PropertyKind::ComponentName << "TfrKVNTable,TfrKVNFile,TfrKVNQuery";
        QTest::newRow("record count") << "TfrKVNFile"
                                      << "RecordCount" << PropertyKind::Integer << "";
        QTest::newRow("connection") << "TfrKVNDatabase"
                                    << "DatabaseName" << PropertyKind::Text << "ConnectionString";
    }

    void propertyMetadata() {
        QFETCH(QString, className);
        QFETCH(QString, property);
        QFETCH(PropertyKind, kind);
        QFETCH(QString, extra);
        const auto object = createObject(className);
        // Both pointers are checked before use: a failed QVERIFY leaves the function, so a class
        // or property that is unknown fails its row without being dereferenced.
        QVERIFY(object);
        const auto* def = object->propertyDef(property);
        QVERIFY(def);
        QCOMPARE(def->type.kind, kind);
        // An editor name takes precedence over the choices, so one text column can serve both
        // sorts of row.
        const QString described = def->type.editor.isEmpty() ? def->type.choices.join(',') : def->type.editor;
        QCOMPARE(described, extra);
        // Checks both directions: the record count must be read-only and the properties in the
        // other rows must not be.
        QCOMPARE(def->readOnly, property == "RecordCount");
    }

    void bandAndPageMetadata() {
        // Bands and pages are built directly from their type or kind, not by class name as the
        // objects in the table above.
        const Band band(BandType::GroupHeader);
        QCOMPARE(band.propertyDef("Condition")->type.kind, PropertyKind::Expression);
        QCOMPARE(band.propertyDef("DataSet")->type.kind, PropertyKind::DataSetName);
        QCOMPARE(band.propertyDef("Height")->type.kind, PropertyKind::Length);
        const ReportPage page(ReportPage::Kind::Report);
        QCOMPARE(page.propertyDef("Orientation")->type.choices, QStringList({"Portrait", "Landscape"}));
        QCOMPARE(page.propertyDef("MarginLeft")->type.kind, PropertyKind::Length);
    }

    // A layout made on Windows with OLE objects opens in the designer: one with its picture shows
    // the picture, one without says what it is; the palette's hint says what an OLE object does.
    void oleObjectsOpenAndSayWhatTheyAre() {
        const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='20'>"
                               "<rect width='40' height='20' fill='#c03020'/></svg>";
        const QString path = m_dir.filePath("ole.kvf");
        // The two objects differ in what matters here by the Picture property alone. The picture
        // is embedded as base64, so its own angle brackets and quotes cannot disturb the XML
        // around it.
        writeFile(path, "<layout version=\"1\"><page class=\"ReportPage\" name=\"Page1\">"
                        "<band type=\"ReportTitle\" name=\"Titel\" Height=\"120\">"
                        "<object class=\"OLE\" name=\"Grafiek\" Width=\"200\" Height=\"100\">"
                        "<property name=\"Picture\" encoding=\"base64\">" +
                            svg.toBase64() +
                            "</property></object>"
                            "<object class=\"OLE\" name=\"Werkblad\" Left=\"250\" Width=\"200\" "
                            "Height=\"100\"/></band></page></layout>");
        Report report;
        LayoutDocument document(report);
        QVERIFY(document.open(path));
        // The cast gives null both for a name that is not found and for a component that is no
        // report object, so the one check below covers both.
        const auto* pictured = dynamic_cast<const ReportObject*>(report.findComponent("Grafiek"));
        const auto* bare = dynamic_cast<const ReportObject*>(report.findComponent("Werkblad"));
        QVERIFY(pictured && bare);
        QVERIFY(!designer::designItems(*pictured).empty());
        // Without a picture there is nothing to draw, and the placeholder text, the object's name
        // followed by the reason, tells the user what the box is.
        QVERIFY(designer::designItems(*bare).empty());
        QCOMPARE(designer::placeholderText(*bare), "Werkblad\nOLE object without picture");
        // Kept in a local so that both ends of the search belong to the same list.
        const auto classes = objectClasses();
        const auto ole = std::find_if(classes.cbegin(), classes.cend(),
                                      [](const ObjectClassInfo& info) { return info.className == u"OLE"; });
        QVERIFY(ole != classes.cend());
        QCOMPARE(ole->hint, "OLE object of a Windows layout: prints its stored picture");
    }

    // Palette: every kind has a picture, a hint and its place.
    void registryServesThePalette() {
        QStringList dialogClasses;
        for (const ObjectClassInfo& info : objectClasses()) {
            QVERIFY2(!info.paletteIcon.isEmpty(), qPrintable(info.className));
            QVERIFY2(!info.hint.isEmpty(), qPrintable(info.className));
            if (info.placement == ObjectPlacement::DialogPage)
                dialogClasses << info.className;
        }
        // Sorted, so the order in which the classes are registered does not matter. The data
        // objects are expected here too, as they are placed on dialog pages like the controls.
        dialogClasses.sort();
        QCOMPARE(dialogClasses,
                 QStringList({"ButtonControl", "CheckBoxControl", "ComboBoxControl", "EditControl",
                              "LabelControl", "TfrKVNDatabase", "TfrKVNFile", "TfrKVNQuery", "TfrKVNTable"}));
    }
};

QTEST_MAIN(TestLayoutFiles)
#include "test_layoutfiles.moc"
