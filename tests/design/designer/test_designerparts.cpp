#include "../../engine/reportfixture.h"
#include "design/designer/accesscodedialog.h"
#include "design/designer/datatree.h"
#include "design/designer/designerwindow.h"
#include "design/designer/dictionarypanel.h"
#include "design/designer/expressiondialog.h"
#include "design/designer/objectinspector.h"
#include "design/designer/propertyeditors.h"
#include "design/designer/scripteditdialog.h"
#include "design/designer/texteditdialog.h"
#include "design/designer/widgetdesignerdialogs.h"
#include "design/designercore/fontparts.h"
#include "design/designercore/propertyguide.h"
#include "design/designercore/recentfiles.h"
#include "designerfixture.h"
#include "runtime/dataobjects/kvncomponents.h"
#include "runtime/functions/zrfunctions.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace designerfixture;

namespace {

// An object inspector on a layout of its own, its questions answered by a script.
struct InspectorBench {
    Report report;
    LayoutDocument document{report};
    ScriptedDialogs dialogs;
    PropertyEditors editors;
    DesignSettings settings;
    ObjectInspector inspector{document, settings, dialogs, editors};
};

} // namespace

// The designer's parts on their own: the object inspector, the text and expression editors, the
// dictionary, the access-code dialog.
class TestDesignerParts : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // No test reads this member. It lives as long as the test object, so whatever its constructor
    // sets up is in place before inspector() inserts a "TfrKVNQuery" by its class name.
    const dataobjects::TfrKVNComponents m_dataObjects;

    // Runs `answer` on the modal window of that class as soon as it is shown.
    template <typename Dialog>
    static void whenShown(const std::function<void(Dialog*)>& answer, int tries = 200) {
        // A modal dialog holds its caller in an event loop of its own, so the answer has to come
        // from a timer. A miss starts a new 10 ms timer with one try fewer: from 200 down to 0
        // that is 201 looks, about two seconds, before the test fails.
        QTimer::singleShot(10, [answer, tries] {
            // The cast gives null for a modal window of another class, so such a window counts as
            // a miss and is left alone.
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible())
                return answer(dialog);
            QVERIFY2(tries > 0, "the dialog was not shown");
            whenShown(answer, tries - 1);
        });
    }

private Q_SLOTS:
    // Qt Test calls this once before the first test, so the functions are registered when
    // expressionEditor() looks for its "Korvane" branch.
    void initTestCase() { design::registerReportFunctions(); }

    // Lengths in the unit shown, one step for a change to several objects, refused values shown
    // with their message, read-only properties greyed, specialised editors from the registry.
    void inspector() {
        Report report;
        LayoutDocument document(report);
        ScriptedDialogs dialogs;
        PropertyEditors editors;
        // An editor that changes the object itself, as the SQL editor does.
        editors.add("SQL", PropertyEditors::inPlace([](const PropertyEditors::Request& request) {
                        request.component.setProperty("SQL", request.component.property("SQL").toString() +
                                                                 "\nORDER BY 1");
                        request.component.setProperty("BuilderState", "diagram");
                        return true;
                    }));
        DesignSettings settings;
        ObjectInspector inspector(document, settings, dialogs, editors);
        ReportPage* page = report.pages().front().get();
        Band* data = document.insertBand(*page, BandType::MasterData);
        ReportObject* a = document.insertObject({page, data}, "Memo", QRectF(10, 0, 50, 10));
        ReportObject* b = document.insertObject({page, data}, "Memo", QRectF(80, 0, 50, 10));
        inspector.setComponents({a, b}, page);
        inspector.show();

        auto* left = qobject_cast<QDoubleSpinBox*>(inspector.fieldOf("Left"));
        QVERIFY(left);
        QCOMPARE(left->suffix(), " mm");
        left->setValue(25.4);
        QCOMPARE(a->rect().left(), 72.0);
        QCOMPARE(b->rect().left(), 72.0);
        QCOMPARE(document.undoStack().count(), 4);
        auto* bold = qobject_cast<QCheckBox*>(inspector.fieldOf("Font.Bold"));
        bold->click();
        QVERIFY(a->property("Font.Bold").toBool() && b->property("Font.Bold").toBool());
        QVERIFY(!inspector.fieldOf("Name")->isEnabled()); // two objects have no one name

        settings.unit = LengthUnit::Point;
        inspector.refresh();
        QCOMPARE(qobject_cast<QDoubleSpinBox*>(inspector.fieldOf("Left"))->value(), 72.0);

        inspector.setComponents({a}, page);
        auto* name = qobject_cast<QLineEdit*>(inspector.fieldOf("Name"));
        name->setText("1fout");
        name->setModified(true);
        Q_EMIT name->editingFinished();
        QCOMPARE(a->name(), "Memo1");
        QCOMPARE(dialogs.errors.size(), 1);
        QCOMPARE(name->text(), "Memo1");

        dialogs.color = QColor("#336699");
        qobject_cast<QToolButton*>(inspector.fieldOf("FillColor"))->click();
        QCOMPARE(a->property("FillColor").value<QColor>(), QColor("#336699"));
        dialogs.font = FontSpec{"Times New Roman", 14, false, true, false, false};
        inspector.fieldOf("Font.Name")->findChild<QToolButton*>("open")->click();
        QCOMPARE(a->property("Font.Name").toString(), "Times New Roman");
        QCOMPARE(a->property("Font.Italic").toBool(), true);
        QCOMPARE(a->property("Font.Size").toDouble(), 14.0);
        dialogs.texts << "Regel 1\nRegel 2";
        inspector.fieldOf("Text")->findChild<QToolButton*>("open")->click();
        QCOMPARE(a->property("Text").toString(), "Regel 1\nRegel 2");
        QVERIFY(inspector.fieldOf("Text")->findChild<QLineEdit*>()->isReadOnly());

        // A data object: its read-only state greyed, its SQL through the registered editor.
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        ReportObject* query = document.insertObject({dialog, nullptr}, "TfrKVNQuery", QRectF(0, 0, 30, 30));
        document.setProperties({{query, "SQL", "SELECT 1"}});
        inspector.setComponents({query}, dialog);
        QVERIFY(!inspector.fieldOf("RecordCount")->isEnabled());
        QVERIFY(inspector.fieldOf("Filter")->isEnabled());
        const int steps = document.undoStack().count();
        inspector.fieldOf("SQL")->findChild<QToolButton*>("open")->click();
        QCOMPARE(query->property("SQL").toString(), "SELECT 1\nORDER BY 1");
        QCOMPARE(query->property("BuilderState").toString(), "diagram");
        // The diagram's state is the SQL editors' alone, even with a value.
        inspector.refresh();
        QVERIFY(!inspector.fieldOf("BuilderState") && !inspector.fieldOf("BuilderStateMarker"));
        QVERIFY(inspector.fieldOf("SQL") && inspector.fieldOf("Params"));
        QCOMPARE(document.undoStack().count(), steps + 1);
        document.undoStack().undo();
        QCOMPARE(query->property("SQL").toString(), "SELECT 1");
        QCOMPARE(query->property("BuilderState").toString(), "");
        auto* database = qobject_cast<QComboBox*>(inspector.fieldOf("Database"));
        QVERIFY(database && database->isEditable());
        auto* active = qobject_cast<QCheckBox*>(inspector.fieldOf("Active"));
        QVERIFY(active);
    }

    // The font dialog opens on the font the layout names, also one this machine lacks (with what
    // prints in its place), and gives back what the user changed: a new size keeps the family and
    // the style (it used to open on "Sans Serif" Normal and store that).
    void fontDialogStartsOnTheObjectsFont() {
        WidgetDesignerDialogs dialogs([](Report&) {});
        whenShown<QDialog>([](QDialog* dialog) {
            auto* family = dialog->findChild<QComboBox*>("family");
            auto* size = dialog->findChild<QDoubleSpinBox*>("size");
            QVERIFY(family && size);
            QCOMPARE(family->currentText(), "Times New Roman");
            QCOMPARE(size->value(), 14.0);
            QVERIFY(dialog->findChild<QCheckBox*>("bold")->isChecked());
            QVERIFY(!dialog->findChild<QCheckBox*>("italic")->isChecked());
            QCOMPARE(dialog->findChild<QLabel*>("replacement")->text(),
                     "Not installed here: prints as Liberation Serif, which has the same widths.");
            size->setValue(16);
            dialog->accept();
        });
        const auto chosen = dialogs.chooseFont({"Times New Roman", 14, true, false, false, false});
        QVERIFY(chosen);
        QCOMPARE(*chosen, FontSpec({"Times New Roman", 16, true, false, false, false}));
    }

    // With several memos selected, the font dialog changes only what the user changed in it:
    // each memo keeps the rest of its own font.
    void fontChangesOnlyWhatWasChanged() {
        InspectorBench bench;
        auto& [report, document, dialogs, editors, settings, inspector] = bench;
        ReportPage* page = report.pages().front().get();
        Band* data = document.insertBand(*page, BandType::MasterData);
        ReportObject* a = document.insertObject({page, data}, "Memo", QRectF(0, 0, 50, 10));
        ReportObject* b = document.insertObject({page, data}, "Memo", QRectF(60, 0, 50, 10));
        document.setProperties({{a, "Font.Name", "Times New Roman"},
                                {a, "Font.Size", 14.0},
                                {a, "Font.Bold", true},
                                {b, "Font.Name", "Courier New"},
                                {b, "Font.Size", 9.0}});
        inspector.setComponents({a, b}, page);
        const int steps = document.undoStack().count();
        // The dialog shows the first memo's font; the user ticks Italic.
        dialogs.font = FontSpec{"Times New Roman", 14, true, true, false, false};
        inspector.fieldOf("Font.Name")->findChild<QToolButton*>("open")->click();
        QCOMPARE(document.undoStack().count(), steps + 1);
        QCOMPARE(fontOf(*a), FontSpec({"Times New Roman", 14, true, true, false, false}));
        QCOMPARE(fontOf(*b), FontSpec({"Courier New", 9, false, true, false, false}));
        // Nothing changed: no step.
        inspector.setComponents({b}, page);
        dialogs.font = fontOf(*b);
        inspector.fieldOf("Font.Name")->findChild<QToolButton*>("open")->click();
        QCOMPARE(document.undoStack().count(), steps + 1);
    }

    // Several objects whose values differ: the fields show that (empty, "(different)", a
    // half-ticked box) instead of a made-up 0, black or unchecked, and a change sets only the
    // property changed. The arrows of a number that differs move each object's own value (one
    // click on Width used to make all 14 of them 1 mm wide).
    void mixedValuesOfSeveralObjects() {
        InspectorBench bench;
        auto& [report, document, dialogs, editors, settings, inspector] = bench;
        inspector.show();
        ReportPage* page = report.pages().front().get();
        Band* data = document.insertBand(*page, BandType::MasterData);
        QList<ReportComponent*> memos;
        for (int i = 0; i < 14; ++i) {
            ReportObject* memo =
                document.insertObject({page, data}, "Memo", QRectF(60 * i, 0, 30 + 10 * i, 12));
            document.setProperties(
                {{memo, "FillColor", QColor(i == 0 ? Qt::red : Qt::yellow)}, {memo, "WordWrap", i == 1}});
            memos << memo;
        }
        inspector.setComponents(memos, page);
        auto* width = qobject_cast<QDoubleSpinBox*>(inspector.fieldOf("Width"));
        QVERIFY(width);
        QCOMPARE(width->text().trimmed(), "");
        QCOMPARE(qobject_cast<QToolButton*>(inspector.fieldOf("FillColor"))->text(), "(different)");
        auto* wrap = qobject_cast<QCheckBox*>(inspector.fieldOf("WordWrap"));
        QCOMPARE(wrap->checkState(), Qt::PartiallyChecked);
        // Shared values show as they are.
        QCOMPARE(qobject_cast<QDoubleSpinBox*>(inspector.fieldOf("Height"))->text(), "4.23 mm");

        const int steps = document.undoStack().count();
        width->stepUp();
        QCOMPARE(document.undoStack().count(), steps + 1);
        const double mm = 72 / 25.4;
        for (int i = 0; i < 14; ++i) {
            const auto* memo = static_cast<ReportObject*>(memos[i]);
            QVERIFY2(qAbs(memo->rect().width() - (30 + 10 * i + mm)) < 0.01,
                     qPrintable(QString::number(memo->rect().width())));
            QCOMPARE(memo->rect().left(), 60.0 * i);
            QCOMPARE(memo->property("WordWrap").toBool(), i == 1);
        }
        QCOMPARE(static_cast<ReportObject*>(memos[0])->property("FillColor").value<QColor>(),
                 QColor(Qt::red));
        // A click on the half-ticked box sets them all, and only that.
        wrap->click();
        for (ReportComponent* memo : memos)
            QVERIFY(memo->property("WordWrap").toBool());
        QCOMPARE(document.undoStack().count(), steps + 2);
        QCOMPARE(static_cast<ReportObject*>(memos[1])->property("FillColor").value<QColor>(),
                 QColor(Qt::yellow));
    }

    // The inspector lists what the selected kind uses, each property with a one-line
    // description; a search field narrows the list; the list keeps its place when the selection
    // changes; DisplayFormat offers formats, each with a sample.
    void inspectorHelpsFindAProperty() {
        InspectorBench bench;
        auto& [report, document, dialogs, editors, settings, inspector] = bench;
        inspector.resize(320, 260);
        inspector.show();
        ReportPage* page = report.pages().front().get();
        Band* header = document.insertBand(*page, BandType::PageHeader);
        Band* group = document.insertBand(*page, BandType::GroupHeader);
        Band* data = document.insertBand(*page, BandType::MasterData);
        const auto shown = [&](const QString& property) { return inspector.fieldOf(property) != nullptr; };
        inspector.setComponents({header}, page);
        QVERIFY(shown("PrintOnFirstPage") && !shown("DataSet") && !shown("Condition") &&
                !shown("ReprintOnNewPage"));
        inspector.setComponents({group}, page);
        QVERIFY(shown("Condition") && shown("ReprintOnNewPage") && !shown("DataSet") &&
                !shown("PrintOnFirstPage"));
        // Each name shows whole, also in a large font.
        auto* names = inspector.findChild<QTreeWidget*>();
        QFont large = names->font();
        large.setPixelSize(16);
        names->setFont(large);
        inspector.setComponents({header}, page);
        inspector.setComponents({group}, page);
        QVERIFY(names->columnWidth(0) > names->fontMetrics().horizontalAdvance("ReprintOnNewPage"));
        names->setFont(QFont());
        inspector.setComponents({data}, page);
        QVERIFY(shown("DataSet") && !shown("Condition") && !shown("MasterFields"));
        // A value where the kind does not use it still shows, so nothing hides.
        document.setProperties({{data, "Condition", "[Regio]"}});
        inspector.setComponents({data}, page);
        QVERIFY(shown("Condition"));
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        ReportObject* file = document.insertObject({dialog, nullptr}, "TfrKVNFile", QRectF(0, 0, 30, 30));
        inspector.setComponents({file}, dialog);
        QVERIFY(shown("TableName") && !shown("FrameLeft") && !shown("FillColor") && !shown("Stretched"));

        ReportObject* a = document.insertObject({page, data}, "Memo", QRectF(0, 0, 50, 12));
        ReportObject* b = document.insertObject({page, data}, "Memo", QRectF(60, 0, 50, 12));
        inspector.setComponents({a}, page);
        QVERIFY(shown("FrameLeft") && shown("FillColor"));
        auto* tree = inspector.findChild<QTreeWidget*>();
        const QList<QTreeWidgetItem*> left = tree->findItems("Left", Qt::MatchExactly);
        QCOMPARE(left.front()->toolTip(0), "Distance from the left edge of its band (or form)");
        inspector.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&inspector));
        inspector.fieldOf("Left")->setFocus();
        QCOMPARE(inspector.findChild<QLabel*>("description")->text(), left.front()->toolTip(0));
        // Scrolled down to WordWrap, another memo keeps the list there.
        tree->scrollToItem(tree->findItems("WordWrap", Qt::MatchExactly).front(),
                           QAbstractItemView::PositionAtTop);
        const QString top = tree->itemAt(0, 0)->text(0);
        QVERIFY(top != "Name");
        inspector.setComponents({b}, page);
        QCOMPARE(tree->itemAt(0, 0)->text(0), top);

        auto* search = inspector.findChild<QLineEdit*>("search");
        search->setText("font");
        QStringList visible;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (!tree->topLevelItem(i)->isHidden())
                visible << tree->topLevelItem(i)->text(0);
        QVERIFY2(!visible.isEmpty() &&
                     std::all_of(visible.cbegin(), visible.cend(),
                                 [](const QString& name) { return name.startsWith("Font."); }),
                 qPrintable(visible.join(' ')));
        search->clear();
        QVERIFY(!tree->findItems("Left", Qt::MatchExactly).front()->isHidden());

        auto* format = qobject_cast<QComboBox*>(inspector.fieldOf("DisplayFormat"));
        QVERIFY(format && format->isEditable());
        const int money = format->findData("€ #,##0.00");
        QVERIFY(money >= 0);
        QVERIFY2(format->itemText(money).contains("1"), qPrintable(format->itemText(money)));
        format->setCurrentIndex(money);
        Q_EMIT format->activated(money);
        QCOMPARE(b->property("DisplayFormat").toString(), "€ #,##0.00");
        QCOMPARE(format->currentText(), "€ #,##0.00");
    }

    // Every property the inspector lists, of every kind of object, band and page, says in one
    // line what it does, rather than its name again.
    void everyListedPropertyIsDescribed() {
        Report report;
        LayoutDocument document(report);
        ReportPage* page = report.pages().front().get();
        ReportPage* dialog = document.addPage(ReportPage::Kind::Dialog);
        QList<ReportComponent*> components{page, dialog};
        for (int type = 0; type <= int(BandType::Child); ++type)
            components << document.insertBand(*page, BandType(type));
        Band* band = static_cast<Band*>(components.back());
        for (const ObjectClassInfo& info : objectClasses())
            components << (info.placement == ObjectPlacement::DialogPage
                               ? document.insertObject({dialog, nullptr}, info.className,
                                                       QRectF(0, 0, 30, 30))
                               : document.insertObject({page, band}, info.className, QRectF(0, 0, 30, 30)));
        QStringList undescribed;
        for (const ReportComponent* component : components)
            for (const auto& def : component->propertyDefs()) {
                const QString description = propertyDescription(def.name);
                if (propertyShown(*component, def) &&
                    (description.isEmpty() || description == def.name || description.contains('\n')))
                    undescribed << component->className() + "." + def.name;
            }
        QVERIFY2(undescribed.isEmpty(), qPrintable(undescribed.join(", ")));
    }

    // A picture comes from a file, its bytes kept in the layout, and can be taken out again, each
    // change one undo step; a file that cannot be read changes nothing and says why.
    void pictureFromAFile() {
        InspectorBench bench;
        auto& [report, document, dialogs, editors, settings, inspector] = bench;
        ReportPage* page = report.pages().front().get();
        ReportObject* picture = document.insertObject(
            {page, document.insertBand(*page, BandType::MasterData)}, "Picture", QRectF(0, 0, 50, 50));
        inspector.setComponents({picture}, page);
        const auto button = [&](bool clear) {
            for (QToolButton* each : inspector.fieldOf("Picture")->findChildren<QToolButton*>())
                if ((each->objectName() == "clear") == clear)
                    return each;
            return static_cast<QToolButton*>(nullptr);
        };
        QTemporaryDir dir;
        const QString file = dir.filePath("logo.png");
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(file));
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const int steps = document.undoStack().count();

        dialogs.pictureFile = file;
        button(false)->click();
        QCOMPARE(picture->property("Picture").toByteArray(), saved.readAll());
        QCOMPARE(document.undoStack().count(), steps + 1);
        button(true)->click();
        QVERIFY(picture->property("Picture").toByteArray().isEmpty());
        QCOMPARE(document.undoStack().count(), steps + 2);
        dialogs.pictureFile = dir.filePath("weg.png");
        button(false)->click();
        QCOMPARE(dialogs.errors.size(), 1);
        QCOMPARE(document.undoStack().count(), steps + 2);
    }

    // The expression editor: data, variables and functions inserted at the cursor, each
    // function with its help text, the expression checked by the engine's parser as it is typed.
    void expressionEditor() {
        Report report;
        report.dictionary().Set("BTW", "21");
        ExpressionDialog editor(report, "1 + ");
        editor.show();
        DataTree& data = *editor.dataTree();
        // "1 + " is four characters long and positions count from 1, so the missing operand is
        // reported at 5, just past the end.
        QCOMPARE(editor.status()->text(), "syntax error at position 5: an operand is missing");
        QTreeWidgetItem* variable = data.itemFor({DataItem::Kind::Variable, {}, "BTW"});
        QVERIFY(variable);
        // Emitting the signal stands in for a real double click. The slot has run when the emit
        // returns, so the text and the status can be checked at once.
        Q_EMIT data.itemDoubleClicked(variable, 0);
        QCOMPARE(editor.expression(), "1 + [BTW]");
        QCOMPARE(editor.status()->text(), "The expression is correct.");
        QVERIFY(data.itemFor({DataItem::Kind::SystemValue, {}, "TOTALPAGES"}));

        // The program's functions under "Korvane", with their help; a call lands with the
        // cursor between its parentheses when it takes arguments.
        const QList<QTreeWidgetItem*> korvane = editor.functions()->findItems("Korvane", Qt::MatchExactly);
        QCOMPARE(korvane.size(), qsizetype(1));
        // The count and the indexes 0 and 4 below depend on which functions are registered in this
        // group and in what order. Adding or moving one means changing them here.
        QCOMPARE(korvane.front()->childCount(), 19);
        QTreeWidgetItem* abs = korvane.front()->child(0);
        QCOMPARE(abs->text(0), "zrABS");
        QCOMPARE(abs->text(1), "return absolute value");
        editor.functions()->setCurrentItem(korvane.front()->child(4));
        QCOMPARE(editor.help()->text(),
                 "zrSAVEREPORT()     / Save complete report (with modified variables)");
        // Typing goes on behind "[BTW]", where the insertion left the cursor. The double click
        // then adds "zrABS()" and the keys "-5" land between its parentheses.
        QTest::keyClicks(editor.editor(), " + ");
        Q_EMIT editor.functions()->itemDoubleClicked(abs, 0);
        QTest::keyClicks(editor.editor(), "-5");
        QCOMPARE(editor.expression(), "1 + [BTW] + zrABS(-5)");

        // OK refuses an expression that does not parse and shows where.
        editor.editor()->setPlainText("IF([BTW] > 1, 'a' 'b')");
        // Counted from 1, the quote that opens 'b' is character 19: a comma is missing before it.
        QVERIFY(editor.status()->text().startsWith("syntax error at position 19: "));
        editor.accept();
        QVERIFY(editor.isVisible());
        // The error's position counts from 1 and the text cursor from 0, so 19 becomes 18, right
        // in front of the offending quote.
        QCOMPARE(editor.editor()->textCursor().position(), 18);
        editor.editor()->setPlainText("IF([BTW] > 1, 'a', 'b')");
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    // A variable added and given its value in the dictionary, then used in a memo through the
    // memo editor's "Insert expression" and the expression editor; the report prints its value.
    void variableUsedInAMemo() {
        Report report;
        LayoutDocument document(report);
        ScriptedDialogs dialogs;
        DictionaryPanel dictionary(document, dialogs);
        dialogs.name = "BTW";
        dictionary.command("add-variable")->trigger();
        QCOMPARE(dictionary.tree().currentDataItem()->name, "BTW");
        dialogs.texts << "21";
        dictionary.command("edit-variable")->trigger();
        QCOMPARE(report.dictionary().Get("BTW"), "21");
        QCOMPARE(dictionary.tree().itemFor({DataItem::Kind::Variable, {}, "BTW"})->text(1), "21");
        // Adding the variable is one step and giving it a value another. The refused value below
        // must leave the count at 2.
        QCOMPARE(document.undoStack().count(), 2);
        // "1 +" has three characters, so the missing operand is reported at position 4.
        dialogs.texts << "1 +";
        dictionary.command("edit-variable")->trigger();
        QCOMPARE(dialogs.errors,
                 QStringList({"Variable BTW: syntax error at position 4: an operand is missing"}));
        QCOMPARE(document.undoStack().count(), 2);

        ReportPage* page = report.pages().front().get();
        Band* title = document.insertBand(*page, BandType::ReportTitle);
        ReportObject* memo = document.insertObject({page, title}, "Memo", QRectF(0, 0, 200, 20));
        // The editor works on the text it is given and does not touch the memo. The result reaches
        // the memo further down, through document.setProperties().
        TextEditDialog memoEditor("Memo1.Text", "Totaal ", DesignerDialogs::TextKind::ExpressionText, report);
        // The expression goes in at the cursor, so the cursor is moved behind "Totaal " first.
        memoEditor.editor()->moveCursor(QTextCursor::End);
        // Armed before insertButton() is clicked, because that click does not return until the
        // expression dialog has closed.
        whenShown<ExpressionDialog>([](ExpressionDialog* editor) {
            Q_EMIT editor->dataTree()->itemDoubleClicked(
                editor->dataTree()->itemFor({DataItem::Kind::Variable, {}, "BTW"}), 0);
            QTest::keyClicks(editor->editor(), " * 2");
            editor->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        memoEditor.insertButton()->click();
        // The inner brackets name the variable, the outer ones mark an expression within the text.
        // With BTW at 21 it prints 21 * 2 = 42.
        QCOMPARE(memoEditor.text(), "Totaal [[BTW] * 2]");
        QVERIFY(memoEditor.problem().isEmpty());
        document.setProperties({{memo, "Text", memoEditor.text()}});
        report.PrepareReport();
        QVERIFY2(report.errors().isEmpty(), qPrintable(report.errors().join('\n')));
        QVERIFY(fixture::allTexts(report.prepared()).join(' ').contains("Totaal 42"));

        // A memo's text whose expression does not parse is refused with its place.
        memoEditor.editor()->setPlainText("Totaal [[BTW] *]");
        // The position counts from the start of the whole memo text, not of the expression:
        // character 16 is the closing bracket found where an operand should stand.
        QVERIFY(memoEditor.problem().startsWith("syntax error at position 16"));
    }

    // The script editor checks with the engine's parser: a syntax error is shown at its line, and
    // OK waits until the script can run.
    void scriptEditorShowsSyntaxErrorsAtTheirLine_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("line");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("runs") << "begin\n  if [Bedrag] > 10 then Memo1.Visible := False;\n  n := 1\nend" << 0;
        QTest::newRow("operand missing on line 2") << "begin\n  x := 1 + ;\nend" << 2;
        QTest::newRow("unclosed string on line 3") << "a := 1;\nb := 2;\nShowMessage('open);" << 3;
        QTest::newRow("begin without end") << "begin\n  x := 1;\n" << 3;
    }
    void scriptEditorShowsSyntaxErrorsAtTheirLine() {
        QFETCH(QString, script);
        QFETCH(int, line);
        const auto problem = scriptProblem(script);
        QCOMPARE(problem ? problem->line : 0, line);

        ScriptEditDialog editor("Memo1.OnBeforePrint", script);
        editor.show();
        // The mark must be there right after show(), before anything is typed: the editor also
        // checks the script it was opened with.
        QCOMPARE(editor.editor()->markedLine(), line);
        QCOMPARE(editor.problemLabel()->text().isEmpty(), line == 0);
        if (line)
            QVERIFY2(editor.problemLabel()->text().startsWith(QString("Script line %1:").arg(line)),
                     qPrintable(editor.problemLabel()->text()));
        editor.accept();
        // accept() closes the dialog only for a script without a problem. Those rows are done
        // here, the others go on to mend the script.
        QCOMPARE(editor.isVisible(), line != 0);
        if (!line)
            return;
        // blockNumber() counts from 0 and script lines from 1. A refused OK has put the cursor on
        // the faulty line.
        QCOMPARE(editor.editor()->textCursor().blockNumber() + 1, line);
        // Mended while typed: the mark goes once the parser is content.
        editor.editor()->setPlainText("x := 1");
        // QTRY_COMPARE keeps processing events until the mark is gone or its time is up, so the
        // new check need not happen at once. The label is read only after that.
        QTRY_COMPARE(editor.editor()->markedLine(), 0);
        QVERIFY(editor.problemLabel()->text().isEmpty());
        editor.accept();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.script(), "x := 1");
    }

    // The access-code dialog: its caption, size, texts, masked field emptied on show, OK as the
    // default button and no Cancel; the field is read however it closes.
    void accessCodeDialog_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("OK by Enter") << false;
        QTest::newRow("close box") << true;
    }

    void accessCodeDialog() {
        QFETCH(bool, closeBox);
        WidgetAccessCodeQuestions questions;
        QString seen;
        whenShown<TfrmToegangskode>([&](TfrmToegangskode* dialog) {
            QCOMPARE(dialog->windowTitle(), "Toegangskode");
            QCOMPARE(dialog->size(), QSize(337, 198) * (dialog->logicalDpiX() / 96.0));
            QVERIFY(dialog->edtKode->text().isEmpty());
            QCOMPARE(dialog->edtKode->echoMode(), QLineEdit::Password);
            QVERIFY(dialog->BitBtn1->isDefault());
            QStringList names;
            for (QWidget* control : std::initializer_list<QWidget*>{dialog->Lijn1, dialog->Lijn2,
                                                                    dialog->edtKode, dialog->BitBtn1})
                names << control->objectName();
            QCOMPARE(names, QStringList({"Lijn1", "Lijn2", "edtKode", "BitBtn1"}));
            QCOMPARE(dialog->findChildren<QPushButton*>().size(), 1);
            const auto labels = dialog->findChildren<QLabel*>();
            QVERIFY(std::any_of(labels.cbegin(), labels.cend(),
                                [](QLabel* l) { return l->text() == "Toegangskode"; }));
            seen = dialog->Lijn1->text() + "|" + dialog->Lijn2->text();
            QTest::keyClicks(dialog->edtKode, "geheim");
            if (closeBox)
                dialog->close();
            else
                QTest::keyClick(dialog->edtKode, Qt::Key_Return);
        });
        QCOMPARE(questions.askAccessCode("Regel een", "Regel twee"), "geheim");
        QCOMPARE(seen, "Regel een|Regel twee");
    }

    // A wrong code is answered by a critical message box that can only be dismissed. Its text is
    // copied inside the lambda and compared after accessCodeRefused() has returned.
    void refusalBoxHasOneCancelButton() {
        WidgetAccessCodeQuestions questions;
        QString text;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->standardButtons(), QMessageBox::Cancel);
            QCOMPARE(box->icon(), QMessageBox::Critical);
            box->button(QMessageBox::Cancel)->click();
        });
        questions.accessCodeRefused();
        QCOMPARE(text, "Toegangskode is ongeldig");
    }

    // Opening a protected layout in the designer asks for its code as the "/E" entry does.
    void openingAProtectedLayoutAsksForTheCode() {
        const QString path = m_dir.filePath("beschermd.kvf");
        // The variable's value is an expression, so the code is stored as a string literal with
        // its own quotes. The user types geheim without them.
        writeLayoutWithVariable(path, "PASSWORD", "'geheim'");
        Report report;
        ScriptedDialogs dialogs;
        PropertyEditors editors;
        RecentFiles recent;
        DesignerWindow window(report, {dialogs, editors, recent});
        dialogs.accessCode = "fout";
        QVERIFY(!window.openLayout(path));
        // A refused layout must leave the report as it was, still without a file name.
        QVERIFY(report.FileName().isEmpty());
        dialogs.accessCode = "geheim";
        QVERIFY(window.openLayout(path));
        QCOMPARE(report.FileName(), path);
        // The exact list shows the order: question, refusal after "fout", question again. The
        // right code adds no message of its own.
        QCOMPARE(dialogs.shown,
                 QStringList({"access code: Dit Rapport is beschermd.", "Toegangskode is ongeldig",
                              "access code: Dit Rapport is beschermd."}));
        // Without a path openLayout() asks for the file, here one that does not exist. It returns
        // false and the error names the file.
        dialogs.openFile = m_dir.filePath("weg.kvf");
        QVERIFY(!window.openLayout());
        QVERIFY(dialogs.errors.last().contains("weg.kvf"));
    }
};

// The class with Q_OBJECT is defined in this .cpp, so moc's output for it has to be included
// below, after the class.
QTEST_MAIN(TestDesignerParts)
#include "test_designerparts.moc"
