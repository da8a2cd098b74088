/*
 * Drives the query builder's windows and grids with synthetic mouse, key and drag events, direct
 * clicks and signals, then compares the SQL, the design model and the saved builder state with
 * fixed expectations. A ScriptedPrompts object takes the place of the user: it collects error and
 * warning texts in lists, supplies a file name, and runs queued steps on dialogs as they open.
 * Small helpers translate table indices and field names into viewport positions for the mouse
 * events. The tests build their own forms and share only a temporary directory and a SQLite
 * database filled before they run. Order matters inside a test: a form is connected before its
 * tables are used, and dialog steps are queued before the click that opens the dialog.
 */
#include "../../runtime/dataobjects/databasefixture.h"
#include "design/querybuilder/builderstate.h"
#include "design/querybuilder/conditionoperators.h"
#include "design/querybuilder/querydesign.h"
#include "design/querybuilder/widgets/columnsgrid.h"
#include "design/querybuilder/widgets/conditionsgrid.h"
#include "design/querybuilder/widgets/dbsqleditorform.h"
#include "design/querybuilder/widgets/editquerysql.h"
#include "design/querybuilder/widgets/joinline.h"
#include "design/querybuilder/widgets/kvndbsqleditorform.h"
#include "design/querybuilder/widgets/querybuilderwidget.h"
#include "design/querybuilder/widgets/querydiagram.h"
#include "design/querybuilder/widgets/resultgrid.h"
#include "design/querybuilder/widgets/sqleditorprompts.h"
#include "design/querybuilder/widgets/tablebox.h"
#include "design/querybuilder/widgets/tablelist.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnquery.h"
#include "scriptedprompts.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::querybuilder;

namespace {

// Makes SQL comparable whatever its layout: each run of whitespace becomes one space, so "SELECT
// naam\r\nFROM klanten" gives "SELECT naam FROM klanten". Whitespace inside quoted values is
// collapsed too, so exact text has to be compared without it.
QString normalised(QString sql) {
    return sql.replace(QRegularExpression("\\s+"), " ").trimmed();
}

// Sends the enter and drop events straight to the viewport, so no real drag loop runs. The table
// name travels as UTF-8 under the diagram's own MIME type, and the position is in viewport
// coordinates. QVERIFY returns only from this helper, so after a failure here the calling test
// still runs on.
void dropTable(QueryDiagram* diagram, const QString& name, const QPoint& at) {
    QMimeData mime;
    mime.setData(QueryDiagram::kTableMimeType, name.toUtf8());
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(diagram->viewport(), &drop);
}

// Both ends are looked up before the button goes down, so nothing that happens during the drag can
// shift the targets. The stop halfway gives the diagram a move event between the two boxes, as a
// real drag would.
void dragField(QueryDiagram* diagram, int fromTable, const QString& from, int toTable, const QString& to) {
    const QPoint start = diagram->fieldPosition(fromTable, from);
    const QPoint end = diagram->fieldPosition(toTable, to);
    QTest::mousePress(diagram->viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(diagram->viewport(), (start + end) / 2);
    QTest::mouseMove(diagram->viewport(), end);
    QTest::mouseRelease(diagram->viewport(), Qt::LeftButton, {}, end);
}

// Whether anything is drawn in the right part of a field's line, where its type goes.
bool inkAtLineEnd(QueryDiagram* diagram, int table, int line) {
    const TableBox* box = diagram->box(table);
    const QRectF row = box->lineRect(line);
    const QRect end = diagram->mapFromScene(box->mapToScene(row.adjusted(row.width() * 0.7, 2, -4, -2)))
                          .boundingRect()
                          .adjusted(1, 1, -1, -1);
    const QImage shot = diagram->viewport()->grab().toImage();
    // The palette's base colour counts as background; any other pixel, even an antialiased one,
    // counts as ink.
    const QColor base = diagram->palette().base().color();
    for (int y = end.top(); y <= end.bottom(); ++y)
        for (int x = end.left(); x <= end.right(); ++x)
            if (shot.pixelColor(x, y) != base)
                return true;
    return false;
}

void tick(QueryDiagram* diagram, int table, const QString& field) {
    QTest::mouseClick(diagram->viewport(), Qt::LeftButton, {}, diagram->tickPosition(table, field));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with initTestCase before the
// others. A slot ending in _data fills the table for the slot of the same name, which then runs
// once for each row.
class TestSqlEditors : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase and then only read. It points into m_dir, whose directory is
    // deleted together with the test object, so the database lasts as long as the tests do.
    QString m_connection;

    // The report owns the page and its components; query only borrows one of them and is valid as
    // long as this Layout lives.
    struct Layout {
        engine::Report report;
        TfrKVNQuery* query = nullptr;
    };
    // A layout with Database1 on the fixture database and ADOQuery1 on it.
    std::unique_ptr<Layout> layout(const QString& sql, const QString& state = QString()) {
        auto result = std::make_unique<Layout>();
        auto* page =
            result->report.addPage(std::make_unique<engine::ReportPage>(engine::ReportPage::Kind::Dialog));
        // addObject takes over the new component and returns a pointer to it, which is cast back
        // to its own type for the calls that follow.
        auto* database = static_cast<TfrKVNDatabase*>(page->addObject(std::make_unique<TfrKVNDatabase>()));
        database->setName("Database1");
        database->setProperty("DatabaseName", m_connection);
        result->query = static_cast<TfrKVNQuery*>(page->addObject(std::make_unique<TfrKVNQuery>()));
        result->query->setName("ADOQuery1");
        // The query refers to its database by component name, not by pointer. Tests use this to
        // leave the name empty or to name a component that is not there.
        result->query->setProperty("Database", "Database1");
        result->query->setProperty("SQL", sql);
        result->query->setProperty("BuilderState", state);
        return result;
    }

private Q_SLOTS:
    // The row counts expected in the tests rest on this data: klanten has three rows with two
    // different values of plaats, and joining it to orders gives three rows.
    void initTestCase() {
        m_connection = "Provider=SQLite;Data Source=" + m_dir.filePath("k.db");
        dbfixture::fill(m_connection);
    }

    // Follows one design from drop to result: two tables, a join, two ticked fields, a run, then a
    // change of the join and a second run.
    void builderJoinsTicksAndRuns() {
        ScriptedPrompts prompts;
        Tzrfr_KVNDBSQLEditorForm form(prompts);
        QCOMPARE(form.windowTitle(), QString("SQL editor"));
        // Checked before show(), so the form has to ask for the maximised state itself when it is
        // constructed.
        QVERIFY(form.windowState() & Qt::WindowMaximized);
        form.connectTo(m_connection);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.lvTables->headerItem()->text(0), QString("Tables"));
        QCOMPARE(form.lvTables->topLevelItemCount(), 3);
        QCOMPARE(form.lvTables->topLevelItem(0)->text(0), QString("gentenaars")); // the view too, sorted
        // The result page stays hidden until a query has been run.
        QVERIFY(!form.Pages->isTabVisible(form.Pages->indexOf(form.tsResult)));

        QueryDiagram* diagram = form.QueryBuilder->diagram();
        dropTable(diagram, "klanten", QPoint(30, 40));
        dropTable(diagram, "orders", QPoint(300, 60));
        // A reference to the form's live design, so each check sees the changes made through the
        // diagram since the last one.
        QueryDesign& design = form.session().design();
        QCOMPARE(design.tableCount(), 2);
        // The drop point is in viewport coordinates while the design keeps scene coordinates,
        // hence the mapping.
        QCOMPARE(design.tableGeometry(1).topLeft(), diagram->mapToScene(QPoint(300, 60)).toPoint());
        // Tables are numbered in the order they were dropped: klanten is 0 and orders is 1. The
        // join condition is written in the direction of the drag.
        dragField(diagram, 0, "id", 1, "klant_id");
        // QCOMPARE wants the same type on both sides, and the joins container counts in size_t.
        QCOMPARE(design.model().joins.size(), size_t(1));
        tick(diagram, 0, "naam");
        tick(diagram, 1, "nummer");
        QCOMPARE(normalised(form.sql()), QString("SELECT klanten.naam, orders.nummer FROM klanten "
                                                 "INNER JOIN orders ON klanten.id = orders.klant_id"));

        form.btnExecute->click();
        QCOMPARE(form.Pages->currentWidget(), form.tsResult);
        // Three joined rows, with one column for each ticked field.
        QCOMPARE(form.DBGrid->grid()->model()->rowCount(), 3);
        QCOMPARE(form.DBGrid->grid()->model()->columnCount(), 2);
        // Row numbers start at zero, so the last of three rows is 2 and the one before it is 1.
        form.DBGrid->button(ResultGrid::Last)->click();
        QCOMPARE(form.DBGrid->grid()->currentIndex().row(), 2);
        form.DBGrid->button(ResultGrid::Prior)->click();
        QCOMPARE(form.DBGrid->grid()->currentIndex().row(), 1);

        // The join's menu makes it an outer join: the customer without orders comes too.
        QObject menu;
        const QList<QAction*> actions = diagram->joinActions(0, &menu);
        // The second action is the one about klanten. As klanten stands on the left of the join,
        // keeping all its rows gives a LEFT OUTER JOIN.
        QVERIFY(actions[1]->text().contains("klanten"));
        actions[1]->trigger();
        QVERIFY(normalised(form.sql()).contains("FROM klanten LEFT OUTER JOIN orders"));
        // The star stands on the side whose rows are all kept; a plain inner join is marked "=".
        QCOMPARE(diagram->joinLine(0)->mark(), QString("*="));
        // The run switched to the result page, so the test goes back to the builder before it runs
        // the changed design.
        form.Pages->setCurrentWidget(form.tsBuilder);
        form.btnExecute->click();
        // The three joined rows plus one for the customer without orders.
        QCOMPARE(form.DBGrid->grid()->model()->rowCount(), 4);
        QVERIFY(prompts.errors.isEmpty());

        // A drop on the left edge leaves the box where the diagram put it; a view drops too.
        form.Pages->setCurrentWidget(form.tsBuilder);
        dropTable(diagram, "gentenaars", QPoint(0, 200));
        // QRect::right() is the last column inside the box, so adding 41 leaves a gap of 40: a box
        // from 300 that is 120 wide has right() 419, and the next box starts at 460.
        QCOMPARE(design.tableGeometry(2).topLeft(), QPoint(design.tableGeometry(1).right() + 41, 16));
        // The change to the design made the earlier result out of date, so its page is hidden
        // again.
        QVERIFY(!form.Pages->isTabVisible(form.Pages->indexOf(form.tsResult)));
    }

    // Needs its own database, because the key marks and proposed joins come from declared primary
    // and foreign keys.
    void boxesShowTypesKeysAndProposedJoins() {
        dbfixture::createSqliteFile(m_dir.filePath("sleutels.db"));
        const QString keyed = "Provider=SQLite;Data Source=" + m_dir.filePath("sleutels.db");
        {
            // The inner scope ends this connection's life before the form opens the same file.
            SqlConnection connection;
            connection.open(keyed);
            connection.execute("CREATE TABLE klanten (id INTEGER PRIMARY KEY, naam VARCHAR(40))");
            connection.execute("CREATE TABLE orders (nummer INTEGER PRIMARY KEY,"
                               " klant_id INTEGER REFERENCES klanten (id))");
            // REFERENCES without a column means the primary key of orders, here nummer.
            // order_nummer is thus a foreign key and also part of the composite primary key, which
            // is what the "PK FK" mark is checked on.
            connection.execute("CREATE TABLE regels (order_nummer INTEGER REFERENCES orders,"
                               " product VARCHAR(20), PRIMARY KEY (order_nummer, product))");
        }
        ScriptedPrompts prompts;
        Tzrfr_KVNDBSQLEditorForm form(prompts);
        form.connectTo(keyed);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QueryDiagram* diagram = form.QueryBuilder->diagram();
        dropTable(diagram, "klanten", QPoint(30, 40));
        dropTable(diagram, "orders", QPoint(300, 60));
        // No field was dragged: the join was there as soon as both ends of the foreign key were in
        // the diagram.
        QVERIFY(diagram->joinLine(0)); // drawn from the foreign key
        QCOMPARE(diagram->joinLine(0)->mark(), QString("="));
        const TableBox* orders = diagram->box(1);
        QCOMPARE(orders->lines(), QStringList({"*", "nummer", "klant_id"}));
        QCOMPARE(orders->keyMark(0), QString());
        QCOMPARE(orders->keyMark(1), QString("PK"));
        QCOMPARE(orders->keyMark(2), QString("FK"));
        QCOMPARE(orders->typeText(2), QString("INTEGER"));
        QCOMPARE(diagram->box(0)->typeText(2), QString("VARCHAR(40)"));
        dropTable(diagram, "regels", QPoint(300, 200));
        QCOMPARE(diagram->box(2)->keyMark(1), QString("PK FK"));
        // The second proposed join links regels to orders, although the key names no target
        // column.
        QVERIFY(diagram->joinLine(1));
        // The type is drawn at the end of its line; "*" has none.
        QVERIFY(inkAtLineEnd(diagram, 0, 2));
        // Also the counter-check for the helper: it has to find a blank line end blank, or the
        // check before it would prove nothing.
        QVERIFY(!inkAtLineEnd(diagram, 0, 0));
    }

    void builderBoxesMoveAndResize() {
        ScriptedPrompts prompts;
        Tzrfr_KVNDBSQLEditorForm form(prompts);
        form.connectTo(m_connection);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.addTable("klanten");
        QueryDiagram* diagram = form.QueryBuilder->diagram();
        QueryDesign& design = form.session().design();
        const QRect before = design.tableGeometry(0);
        // A point 40 to the right and 8 below the box's corner lies in its title, which is where a
        // box is taken hold of to move it. Design geometry is in scene coordinates and mouse
        // events need viewport ones.
        const QPoint title = diagram->mapFromScene(before.topLeft() + QPoint(40, 8));
        QTest::mousePress(diagram->viewport(), Qt::LeftButton, {}, title);
        QTest::mouseMove(diagram->viewport(), title + QPoint(60, 30));
        QTest::mouseRelease(diagram->viewport(), Qt::LeftButton, {}, title + QPoint(60, 30));
        QCOMPARE(design.tableGeometry(0), before.translated(60, 30));
        // The geometry is read again because the box has just moved. Three pixels inside the
        // bottom right corner is within the resize grip.
        const QPoint grip = diagram->mapFromScene(design.tableGeometry(0).bottomRight() - QPoint(3, 3));
        QTest::mousePress(diagram->viewport(), Qt::LeftButton, {}, grip);
        QTest::mouseMove(diagram->viewport(), grip + QPoint(40, 20));
        QTest::mouseRelease(diagram->viewport(), Qt::LeftButton, {}, grip + QPoint(40, 20));
        QCOMPARE(design.tableGeometry(0).size(), before.size() + QSize(40, 20));
        // The state stores left, top, height, width, with height before width. A box at 16,16 that
        // was 120 wide and 180 high would end as "TABLE_0=klanten,76,46,200,160".
        QVERIFY(saveBuilderState(design).endsWith(QString("TABLE_0=klanten,%1,%2,%3,%4")
                                                      .arg(before.left() + 60)
                                                      .arg(before.top() + 30)
                                                      .arg(before.height() + 20)
                                                      .arg(before.width() + 40)));
    }

    void gridsEditTheDesign() {
        QueryDesign design;
        // Takes the place of a database connection: whatever the table is called, it has these
        // three columns.
        design.setFieldSource([](const QString&) { return columnsNamed({"id", "naam", "plaats"}); });
        design.setSql("SELECT naam, plaats FROM klanten");
        QueryBuilderWidget builder(design);
        builder.show();
        ColumnsGrid* columns = builder.columnsGrid();
        columns->item(0, ColumnsGrid::AliasColumn)->setText("klant");
        // Events are processed after each edit so that work left to the event loop is done before
        // the cells are read or looked up again.
        QCoreApplication::processEvents();
        auto* sort = qobject_cast<QComboBox*>(columns->cellWidget(1, ColumnsGrid::SortColumn));
        // The enum value doubles as the index in the combo box, so the list must keep the order of
        // SortDirection.
        sort->setCurrentIndex(int(SortDirection::Descending));
        // Qt emits activated only when a user picks an entry, not for setCurrentIndex, so the test
        // sends the signal itself.
        Q_EMIT sort->activated(sort->currentIndex());
        QCoreApplication::processEvents();
        // The first column to be sorted on is given sort position 1.
        QCOMPARE(columns->item(1, ColumnsGrid::SortOrderColumn)->text(), QString("1"));
        columns->item(1, ColumnsGrid::OutputColumn)->setCheckState(Qt::Unchecked); // still sorts
        QCoreApplication::processEvents();
        builder.distinct()->setChecked(true);
        QCOMPARE(normalised(design.sql()),
                 QString("SELECT DISTINCT naam AS klant FROM klanten ORDER BY plaats DESC"));

        ConditionsGrid* conditions = builder.conditionsGrid();
        conditions->addRow();
        QCoreApplication::processEvents();
        QCOMPARE(conditions->rowCount(), 1);
        auto* field = qobject_cast<QComboBox*>(conditions->cellWidget(0, ConditionsGrid::FieldColumn));
        QCOMPARE(field->count(), 3); // the diagram's fields to choose from
        field->setEditText("klanten.plaats");
        // setEditText does not end an edit, so the signal that Enter or leaving the field would
        // cause is sent by hand.
        Q_EMIT field->lineEdit()->editingFinished();
        QCoreApplication::processEvents();
        auto* op = qobject_cast<QComboBox*>(conditions->cellWidget(0, ConditionsGrid::OperatorColumn));
        op->setCurrentIndex(findConditionOperator("NOT IN"));
        Q_EMIT op->activated(op->currentIndex());
        QCoreApplication::processEvents();
        // Only the list itself is typed; the parentheses around it in the expected SQL are added
        // when the condition is written.
        conditions->item(0, ConditionsGrid::ValueColumn)->setText("'Gent', 'Brugge'");
        QCoreApplication::processEvents();
        // NOT IN uses one value cell, so the second must not be open for input.
        QVERIFY(!(conditions->item(0, ConditionsGrid::Value2Column)->flags() & Qt::ItemIsEnabled));
        QCOMPARE(normalised(design.sql()),
                 QString("SELECT DISTINCT naam AS klant FROM klanten "
                         "WHERE klanten.plaats NOT IN ('Gent', 'Brugge') ORDER BY plaats DESC"));
        // removeCurrentRow works on the current cell, so one has to be set first.
        conditions->setCurrentCell(0, ConditionsGrid::ValueColumn);
        conditions->removeCurrentRow();
        // With the last condition gone the keyword must go too, or the SQL would end in an empty
        // WHERE.
        QVERIFY(!design.sql().contains("WHERE"));
    }

    void gridsGroupTheDesign() {
        QueryDesign design;
        design.setFieldSource([](const QString&) { return columnsNamed({"id", "naam", "plaats"}); });
        design.setSql("SELECT plaats, id FROM klanten");
        QueryBuilderWidget builder(design);
        builder.show();
        ColumnsGrid* columns = builder.columnsGrid();
        auto* aggregate = qobject_cast<QComboBox*>(columns->cellWidget(1, ColumnsGrid::AggregateColumn));
        QCOMPARE(aggregate->currentText(), QString());
        // As with sorting, the enum value is used as the index in the list. Row 1 is id, so this
        // turns it into COUNT(id).
        aggregate->setCurrentIndex(int(Aggregate::Count));
        Q_EMIT aggregate->activated(aggregate->currentIndex());
        QCoreApplication::processEvents();
        // The other column became the group's key; the grid names the column without its aggregate.
        QCOMPARE(columns->item(0, ColumnsGrid::GroupByColumn)->checkState(), Qt::Checked);
        // The aggregate is held apart from the column name, so the name cell still reads "id"
        // while the SQL has COUNT(id).
        QCOMPARE(columns->item(1, ColumnsGrid::NameColumn)->text(), QString("id"));
        QCOMPARE(normalised(design.sql()), QString("SELECT plaats, COUNT(id) FROM klanten GROUP BY plaats"));
        columns->item(0, ColumnsGrid::OutputColumn)->setCheckState(Qt::Unchecked); // still groups
        QCoreApplication::processEvents();
        QCOMPARE(normalised(design.sql()), QString("SELECT COUNT(id) FROM klanten GROUP BY plaats"));

        ConditionsGrid* having = builder.havingGrid();
        having->addRow();
        QCoreApplication::processEvents();
        auto* field = qobject_cast<QComboBox*>(having->cellWidget(0, ConditionsGrid::FieldColumn));
        QCOMPARE(field->itemText(0), QString("COUNT(id)")); // the aggregates first, then the fields
        // One aggregate, COUNT(id), plus the three fields id, naam and plaats.
        QCOMPARE(field->count(), 4);
        field->setCurrentIndex(0);
        Q_EMIT field->activated(0);
        QCoreApplication::processEvents();
        auto* op = qobject_cast<QComboBox*>(having->cellWidget(0, ConditionsGrid::OperatorColumn));
        op->setCurrentIndex(findConditionOperator(">="));
        Q_EMIT op->activated(op->currentIndex());
        having->item(0, ConditionsGrid::ValueColumn)->setText("2");
        QCoreApplication::processEvents();
        QCOMPARE(normalised(design.sql()),
                 QString("SELECT COUNT(id) FROM klanten GROUP BY plaats HAVING COUNT(id) >= 2"));
        QCOMPARE(builder.conditionsGrid()->rowCount(), 0); // WHERE has its own grid

        columns->item(0, ColumnsGrid::GroupByColumn)->setCheckState(Qt::Unchecked); // does nothing now: gone
        QCoreApplication::processEvents();
        QCOMPARE(columns->rowCount(), 1);
        // Removing the last group key takes away GROUP BY but leaves the HAVING condition
        // standing.
        QCOMPARE(normalised(design.sql()), QString("SELECT COUNT(id) FROM klanten HAVING COUNT(id) >= 2"));
    }

    void tableListToggleAndDoubleClick() {
        ScriptedPrompts prompts;
        Tzrfr_KVNDBSQLEditorForm form(prompts);
        form.connectTo(m_connection);
        form.show();
        QVERIFY(form.btnTables->isChecked());
        QCOMPARE(form.btnTables->toolTip(), QString("Hide table list"));
        form.btnTables->click();
        QVERIFY(!form.paTables->isVisible());
        QCOMPARE(form.btnTables->toolTip(), QString("Show table list"));
        form.btnTables->click();
        QVERIFY(form.paTables->isVisible());
        QCOMPARE(form.btnExecute->toolTip(), QString("Execute Query"));
        QCOMPARE(form.btnClear->toolTip(), QString("Clear Design"));
        QCOMPARE(form.OkBtn->toolTip(), QString("Save Changes"));
        QCOMPARE(form.CancelBtn->toolTip(), QString("Cancel"));
        QVERIFY(form.CancelBtn->x() < form.OkBtn->x()); // Cancel first, then OK

        // The list is sorted: gentenaars, klanten, orders, so orders is at index 2.
        QTreeWidgetItem* orders = form.lvTables->topLevelItem(2);
        Q_EMIT form.lvTables->itemDoubleClicked(orders, 0);
        QCOMPARE(form.session().design().tableCount(), 1);
        // No field is ticked, so the whole table is selected. The SQL text already follows the
        // design although its page has not been opened.
        QCOMPARE(normalised(form.mmSQL->toPlainText()), QString("SELECT * FROM orders"));
        form.btnClear->click();
        QCOMPARE(form.session().design().tableCount(), 0);
        QVERIFY(form.mmSQL->toPlainText().isEmpty());
    }

    // Leaving the SQL page for the builder means reading the text into a design. A text the design
    // cannot hold keeps the page open, reports one error and selects the token it stopped at.
    void sqlPageHoldsWhatTheDiagramCannotRead() {
        ScriptedPrompts prompts;
        Tzrfr_KVNDBSQLEditorForm form(prompts);
        form.connectTo(m_connection);
        form.setSql("SELECT * FROM klanten");
        form.show();
        QCOMPARE(form.Pages->currentWidget(), form.tsBuilder);
        form.Pages->setCurrentWidget(form.tsSQL);
        QCOMPARE(normalised(form.mmSQL->toPlainText()), QString("SELECT * FROM klanten"));
        // Text put there by the form does not count as an edit; typing, further down, does.
        QVERIFY(!form.mmSQL->document()->isModified());

        const QString united = "SELECT plaats FROM klanten\nUNION SELECT plaats FROM klanten";
        // With everything selected, the first key typed replaces the old text.
        form.mmSQL->selectAll();
        QTest::keyClicks(form.mmSQL, "SELECT plaats FROM klanten");
        QTest::keyClick(form.mmSQL, Qt::Key_Return);
        QTest::keyClicks(form.mmSQL, "UNION SELECT plaats FROM klanten");
        QCOMPARE(form.mmSQL->toPlainText(), united);
        form.Pages->setCurrentWidget(form.tsBuilder);
        QCOMPARE(form.Pages->currentWidget(), form.tsSQL); // refused
        QCOMPARE(prompts.errors.size(), 1);
        QCOMPARE(form.mmSQL->textCursor().selectedText(), QString("UNION"));
        QVERIFY(form.mmSQL->document()->isModified());
        // It still runs, and OK keeps the text as it stands.
        form.btnExecute->click();
        // UNION drops duplicates, so the places of three customers, taken twice, come out as two
        // rows.
        QCOMPARE(form.DBGrid->grid()->model()->rowCount(), 2);
        form.Pages->setCurrentWidget(form.tsSQL);
        form.accept();
        // Compared without normalising: the line break must survive, which shows that the text was
        // not rewritten from a design.
        QCOMPARE(form.sql(), united);

        // Given such a text, the editor opens on the SQL page with the token selected.
        prompts.errors.clear();
        // A column number in ORDER BY is valid SQL but is not something the design can read.
        form.setSql("SELECT naam FROM klanten ORDER BY 1");
        QCOMPARE(form.Pages->currentWidget(), form.tsSQL);
        QCOMPARE(form.mmSQL->textCursor().selectedText(), QString("1"));
        QCOMPARE(prompts.errors.size(), 1);
        // Mended, the page can be left.
        form.mmSQL->setPlainText("SELECT naam FROM klanten ORDER BY naam");
        // setPlainText resets the document's modified flag, so it is set by hand to make the new
        // text count as an edit.
        form.mmSQL->document()->setModified(true);
        form.Pages->setCurrentWidget(form.tsBuilder);
        QCOMPARE(form.Pages->currentWidget(), form.tsBuilder);
        QCOMPARE(form.session().design().tableCount(), 1);
    }

    // A run that does not come back: the window's events go on with a busy box, and its Cancel
    // ends the run; the next run connects again.
    void executeKeepsTheWindowGoingAndCancels() {
        ScriptedPrompts prompts;
        Tzrfr_KVNDBSQLEditorForm form(prompts);
        form.connectTo(m_connection);
        form.show();
        form.Pages->setCurrentWidget(form.tsSQL);
        form.mmSQL->setPlainText(dbfixture::kEndless);
        bool cancelled = false;
        QTimer ticker;
        // The click on Execute does not return until the run ends, so Cancel can only be pressed
        // from within the run's own event handling. A timer looks every 50 ms whether the busy box
        // is there.
        ticker.setInterval(50);
        connect(&ticker, &QTimer::timeout, this, [&] {
            auto* busy = form.findChild<QProgressDialog*>("DatabaseBusy");
            // The cancelled flag limits this to one click, even if the box is still visible at the
            // next tick.
            if (busy && busy->isVisible() && !cancelled) {
                cancelled = true;
                // The busy box is a QProgressDialog, and the push button found in it is its Cancel
                // button.
                busy->findChild<QPushButton*>()->click();
            }
        });
        ticker.start();
        form.btnExecute->click();
        // Without this, a run that ended by itself before the busy box appeared could pass for a
        // cancelled one.
        QVERIFY(cancelled);
        QCOMPARE(prompts.errors, QStringList({"The statement failed: cancelled"}));
        QCOMPARE(form.DBGrid->grid()->model()->rowCount(), 0);

        form.Pages->setCurrentWidget(form.tsSQL);
        form.mmSQL->setPlainText("SELECT naam FROM klanten");
        form.btnExecute->click();
        // Still the one error from the cancelled run, so the second run added none.
        QCOMPARE(prompts.errors.size(), 1);
        QCOMPARE(form.DBGrid->grid()->model()->rowCount(), 3);
    }

    // Parameters are refused at two places: the text editor reports an error and does not open the
    // builder, while the builder itself gives a warning and stays on the SQL page without a
    // result.
    void parameterMessages() {
        ScriptedPrompts prompts;
        TfrDBSQLEditorForm editor(prompts);
        editor.builder().connectTo(m_connection);
        editor.setSql("SELECT * FROM klanten WHERE plaats = :plaats");
        editor.SQLBtn->click();
        QCOMPARE(prompts.errors, QStringList({"QueryBuilder werkt niet indien er parameters bestaan."}));
        QVERIFY(!editor.builder().isVisible());

        // The editor's own builder form, already connected above, is now shown directly to get
        // past the editor's check.
        Tzrfr_KVNDBSQLEditorForm& builder = editor.builder();
        builder.show();
        builder.Pages->setCurrentWidget(builder.tsSQL);
        builder.mmSQL->setPlainText("SELECT naam FROM klanten WHERE plaats = :plaats");
        builder.btnExecute->click();
        QCOMPARE(prompts.warnings,
                 QStringList({"Query met parameters kan niet uitgevoerd worden binnen de QueryBuilder !"}));
        QCOMPARE(builder.Pages->currentWidget(), builder.tsSQL);
        QVERIFY(!builder.Pages->isTabVisible(builder.Pages->indexOf(builder.tsResult)));
    }

    void textEditorCommands() {
        ScriptedPrompts prompts;
        TfrDBSQLEditorForm editor(prompts);
        QCOMPARE(editor.windowTitle(), QString("SQL editor"));
        QCOMPARE(editor.SQLBtn->text(), QString("SQL builder..."));
        QCOMPARE(editor.OpenBtn->toolTip(), QString("Load SQL from file"));
        QCOMPARE(editor.SaveBtn->toolTip(), QString("Save SQL to file"));
        QCOMPARE(editor.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(editor.Memo->font().fixedPitch());
        QVERIFY(!editor.builder().isVisible());

        // The answer given to the file dialogs, used first for saving and then for loading.
        prompts.fileName = m_dir.filePath("vraag.sql");
        editor.setSql("SELECT naam\nFROM klanten");
        editor.SaveBtn->click();
        // Emptied in between, so the text compared afterwards can only have come from the file.
        editor.setSql(QString());
        editor.OpenBtn->click();
        QCOMPARE(editor.sql(), QString("SELECT naam\nFROM klanten"));
        QFile ansi(m_dir.filePath("ansi.sql"));
        QVERIFY(ansi.open(QIODevice::WriteOnly));
        // The byte E9 is é in Latin-1 but not valid UTF-8 when a quote follows it, so loading has
        // to handle text that is not UTF-8.
        ansi.write("SELECT 'caf\xe9'");
        // Closing writes the buffered bytes to disk before the editor reads the file.
        ansi.close();
        prompts.fileName = ansi.fileName();
        editor.OpenBtn->click();
        QCOMPARE(editor.sql(), QString("SELECT 'café'"));

        // SQL builder: OK replaces the text with the builder's SQL.
        editor.builder().connectTo(m_connection);
        editor.setSql("select naam from klanten");
        // Queued before the click on SQLBtn, because the step runs while that click is still
        // opening the builder.
        prompts.steps.push_back([](QDialog& dialog) {
            auto& builder = static_cast<Tzrfr_KVNDBSQLEditorForm&>(dialog);
            QCOMPARE(builder.session().design().tableCount(), 1);
            builder.OkBtn->click();
        });
        editor.SQLBtn->click();
        // The upper-case keywords show that the text was written anew from the design, not handed
        // back as it was typed.
        QCOMPARE(normalised(editor.sql()), QString("SELECT naam FROM klanten"));

        editor.show();
        editor.activateWindow();
        // The key presses below go to the focused memo, so the window must be active first.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.Memo->setFocus();
        QTest::keyClick(editor.Memo, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(!editor.sql().endsWith('\n')); // the key did not type a line break
        // Accepting hid the dialog, so it is shown again before Escape is tried.
        editor.show();
        editor.Memo->setFocus();
        QTest::keyClick(editor.Memo, Qt::Key_Escape);
        QCOMPARE(editor.result(), int(QDialog::Rejected));
    }

    // The query may change in just one case: builder and editor both closed with OK, and not
    // restricted. The rows switch these conditions off in turn.
    void editQuerySql_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("builderOk");
        QTest::addColumn<bool>("editorOk");
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<bool>("changed");
        QTest::newRow("cancel after a run") << "" << false << false << false << false;
        QTest::newRow("builder OK, editor cancel") << "" << true << false << false << false;
        QTest::newRow("both OK") << "" << true << true << false << true;
        QTest::newRow("both OK, restricted") << "" << true << true << true << false;
        // In a state, \x01 stands for a line break inside the SQL, while \r\n separates the
        // entries. The literal is split after \x01 because the F of FROM is a hex digit and would
        // otherwise become part of the escape.
        QTest::newRow("both OK, from a state") << "SQL=SELECT naam\x01"
                                                  "FROM klanten\r\nTABLE_0=klanten,200,100,120,180"
                                               << true << true << false << true;
    }
    void editQuerySql() {
        QFETCH(QString, state);
        QFETCH(bool, builderOk);
        QFETCH(bool, editorOk);
        QFETCH(bool, restricted);
        QFETCH(bool, changed);
        const auto layout = this->layout("SELECT naam FROM klanten WHERE plaats = 'Gent'", state);
        ScriptedPrompts prompts;
        // The two steps nest: clicking SQLBtn in the first opens the builder, whose step runs
        // before that click returns. They are therefore queued outer dialog first.
        prompts.steps.push_back([&](QDialog& dialog) {
            auto& editor = static_cast<TfrDBSQLEditorForm&>(dialog);
            QCOMPARE(editor.sql(), layout->query->sql());
            editor.SQLBtn->click();
            (editorOk ? editor.OkBtn : editor.CancelBtn)->click();
        });
        prompts.steps.push_back([&](QDialog& dialog) {
            auto& builder = static_cast<Tzrfr_KVNDBSQLEditorForm&>(dialog);
            // The query's SQL wins over the SQL in the state: the last row's state has no WHERE,
            // yet the builder shows one. The state only adds where the boxes stand.
            QCOMPARE(normalised(builder.sql()), QString("SELECT naam FROM klanten WHERE plaats = 'Gent'"));
            // Added without a join, so every klanten row from Gent is paired with every order, six
            // rows in all.
            builder.addTable("orders");
            builder.btnExecute->click();
            QCOMPARE(builder.DBGrid->grid()->model()->rowCount(), 6);
            (builderOk ? builder.OkBtn : builder.CancelBtn)->click();
        });
        const QString sql = layout->query->sql();
        // Qualified, because inside this slot the plain name would mean the slot itself.
        QCOMPARE(querybuilder::editQuerySql(layout->report, *layout->query, prompts, nullptr, restricted),
                 changed);
        // Both dialogs really opened; a step left over would mean that its checks never ran.
        QVERIFY(prompts.steps.empty());
        QVERIFY(prompts.errors.isEmpty());
        // SQL and state must both be untouched, also when the builder was closed with OK but the
        // editor was cancelled, or when editing is restricted.
        if (!changed) {
            QCOMPARE(layout->query->sql(), sql);
            QCOMPARE(layout->query->builderState(), state);
            return;
        }
        QCOMPARE(normalised(layout->query->sql()),
                 QString("SELECT naam FROM klanten, orders WHERE plaats = 'Gent'"));
        // One entry for the SQL and one for each table. Line breaks within the SQL are stored as
        // \x01, so the split does not cut it.
        const QStringList lines = layout->query->builderState().split("\r\n");
        QCOMPARE(lines.size(), 3);
        // Not normalised: the SQL in the state has to match the query's text exactly, line breaks
        // included.
        QCOMPARE(builderStateSql(layout->query->builderState()), layout->query->sql());
        QVERIFY(lines[1].startsWith("TABLE_0=klanten,"));
        if (!state.isEmpty()) // the box stays where the state put it
            QCOMPARE(lines[1], QString("TABLE_0=klanten,200,100,120,180"));
        QVERIFY(lines[2].startsWith("TABLE_1=orders,"));
    }

    // These cases fail before a dialog opens, so no steps are queued. An empty database name and a
    // name that matches no component give the same message.
    void editQuerySqlStopsEarly_data() {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("error");
        QTest::newRow("no database") << ""
                                     << ""
                                     << "Property: Database is empty";
        QTest::newRow("a database that is not there") << "Database9"
                                                      << ""
                                                      << "Property: Database is empty";
        QTest::newRow("a builder state with a number that is none")
            << "Database1"
            << "SQL=SELECT * FROM klanten\r\nTABLE_0=klanten,1,x,3,4"
            << "'x' is not a valid integer value";
    }
    void editQuerySqlStopsEarly() {
        QFETCH(QString, database);
        QFETCH(QString, state);
        QFETCH(QString, error);
        const auto layout = this->layout("SELECT * FROM klanten", state);
        // Replaces the "Database1" that layout() filled in.
        layout->query->setProperty("Database", database);
        ScriptedPrompts prompts;
        QVERIFY(!querybuilder::editQuerySql(layout->report, *layout->query, prompts));
        QCOMPARE(prompts.errors, QStringList({error}));
    }

    void editQuerySqlWithoutConnection() {
        const auto layout = this->layout("SELECT * FROM klanten");
        auto* database = static_cast<TfrKVNDatabase*>(layout->report.findComponent("Database1"));
        // A connection that is meant to fail, on a port where no server is expected. The error
        // shown must not repeat the password from the connection string.
        database->setProperty(
            "DatabaseName",
            "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;Password=Geheim42");
        ScriptedPrompts prompts;
        QVERIFY(!querybuilder::editQuerySql(layout->report, *layout->query, prompts));
        QCOMPARE(prompts.errors.size(), 1);
        QVERIFY(!prompts.errors[0].contains("Geheim42"));
    }
};

// Supplies a main() with the application object that widgets need. The moc output is included
// after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestSqlEditors)
#include "test_sqleditors.moc"
