/*
 * Drives the data object dialogs without a user and checks what they leave behind in the component
 * or in their own texts. Most tests build a dialog on the stack, set its widgets through its
 * accessors, end it with accept or reject, and read the component's property back. The fields
 * editor needs real data, so its test fills an SQLite file in the class's temporary directory. The
 * connection tests call testConnection directly, and one relies on a timer that fires while that
 * call waits.
 */
#include "../../runtime/dataobjects/databasefixture.h"
#include "design/dataobjectdialogs/connectionstringdialog.h"
#include "design/dataobjectdialogs/fieldseditor.h"
#include "design/dataobjectdialogs/fieldslinkform.h"
#include "design/dataobjectdialogs/paramsform.h"
#include "runtime/dataobjects/kvndatabase.h"
#include "runtime/dataobjects/kvnquery.h"
#include "runtime/dataobjects/kvntable.h"
#include "support/databasetimeouts.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

using namespace ordexa;
using namespace ordexa::dataobjects;
using namespace ordexa::engine;

class TestDataObjectWidgets : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    // The SQL names a and b while only a was given, so the form's two names show that the list
    // follows the SQL. The expression "[X]" is there without a row being chosen: the form opens on
    // the first parameter.
    void paramsFormAppliesAtOnceAndCancelRestores() {
        TfrKVNQuery query;
        query.setName("ADOQuery1");
        query.setProperty("SQL", "SELECT * FROM t WHERE a = :a AND b = :b");
        query.setParameters({{"a", ParamType::String, ParamKind::Expression, "[X]"}});
        // Taken after setParameters, so the text Cancel must bring back holds the String type and
        // "[X]", not a blank parameter.
        const QString before = query.property("Params").toString();
        TfrKVNParamsForm form(query, [](const QString& text) { return text + " + 1"; });
        QCOMPARE(form.windowTitle(), QString("ADOQuery1 parameters"));
        QCOMPARE(form.names()->count(), 2);
        QCOMPARE(form.expression()->text(), QString("[X]"));

        // The enum value serves as the combo's index, so the entries must stay in the order of
        // ParamType.
        form.types()->setCurrentIndex(int(ParamType::Integer));
        QCOMPARE(query.parameters()[0].type, ParamType::Integer);
        // Choosing the master value drops the expression from the query at once, which is why
        // going back to a plain value below finds nothing of "[X]".
        form.masterChoice()->setChecked(true);
        QCOMPARE(query.parameters()[0].kind, ParamKind::MasterValue);
        QCOMPARE(query.parameters()[0].expression, QString());
        form.valueChoice()->setChecked(true);
        QCOMPARE(query.parameters()[0].expression, QString()); // the value kind starts empty

        // Type, kind and expression have all changed by now. Comparing the whole Params text
        // proves that reject puts back the three together.
        form.reject();
        QCOMPARE(query.property("Params").toString(), before);
    }

    // MasterFields holds master names alone, so the detail side comes from the order of the detail
    // fields: "Id" is first and pairs with KlantId. That leaves Land as the next detail field to
    // join, and adding it with the master's Land turns "Id" into "Id;Land".
    void fieldsLinkFormJoinsByPosition() {
        TfrKVNTable table;
        table.setProperty("TableName", "orders");
        table.setProperty("MasterFields", "Id");
        TfrKVNFieldsLinkForm form(table, "Klanten", {"KlantId", "Land", "Nummer"}, {"Id", "Land", "Naam"});
        QCOMPARE(form.windowTitle(), QString("orders -> Klanten"));
        QCOMPARE(form.joinedList()->item(0)->text(), QString("KlantId -> Id"));
        form.detailList()->setCurrentRow(1); // not selectable: the first remaining one is taken
        QCOMPARE(form.detailList()->currentRow(), 0);
        form.masterList()->setCurrentRow(0); // Land
        QVERIFY(form.addButton()->isEnabled());
        form.addButton()->click();
        QCOMPARE(form.joinedList()->count(), 2);
        QCOMPARE(table.property("MasterFields").toString(), QString("Id")); // only OK applies
        form.accept();
        QCOMPARE(table.property("MasterFields").toString(), QString("Id;Land"));
    }

    // The callback would accept the dialog, so the false result comes from the table having no
    // master and not from a cancelled window.
    void fieldsLinkFormNeedsAMaster() {
        TfrKVNTable table;
        QVERIFY(!TfrKVNFieldsLinkForm::edit(table, [](QDialog&) { return int(QDialog::Accepted); }));
    }

    // Three fields are read from the database and the one in row 2 is removed, so id and naam
    // stay. Opening the table afterwards must offer just these two, though the database table has
    // a third.
    void fieldsEditorStoresTheChosenFields() {
        const QString path = m_dir.filePath("k.db");
        dbfixture::fill("Provider=SQLite;Data Source=" + path);
        Report report;
        auto* page = report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Dialog));
        // The page takes ownership through the unique_ptr and hands back a plain pointer, which
        // stays valid while the report lives.
        auto* database = static_cast<TfrKVNDatabase*>(page->addObject(std::make_unique<TfrKVNDatabase>()));
        database->setName("Database1");
        database->setProperty("DatabaseName", "Provider=SQLite;Data Source=" + path);
        auto* table = static_cast<TfrKVNTable*>(page->addObject(std::make_unique<TfrKVNTable>()));
        table->setName("Klanten");
        // The table finds its connection by this name, so it must equal the one set on the
        // database object above.
        table->setProperty("Database", "Database1");
        table->setProperty("TableName", "klanten");
        table->attach(report);
        FieldsEditor editor(*table);
        editor.addAvailableFields();
        QCOMPARE(editor.list()->count(), 3);
        editor.list()->setCurrentRow(2);
        editor.removeCurrent();
        editor.accept();
        table->setProperty("Active", true);
        QCOMPARE(table->rows()->fieldNames(), QStringList({"id", "naam"}));
    }

    // Every row must come back from the dialog character for character, including the order of the
    // keys, the braces around a value and the closing semicolon of the ODBC text. The kind is
    // compared as a combo index, so the combo has to follow the order of the enum.
    void connectionDialogRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::newRow("sqlite") << "Provider=SQLite;Data Source=/tmp/x.db"
                                << int(ConnectionStringDialog::Sqlite);
        QTest::newRow("postgresql")
            << "Provider=PostgreSQL;Host=db;Port=5432;Database=erp;User ID=jan;Password={w8}"
            << int(ConnectionStringDialog::PostgreSql);
        QTest::newRow("odbc") << "DSN=erp;" << int(ConnectionStringDialog::Odbc);
    }
    void connectionDialogRoundTrip() {
        QFETCH(QString, text);
        ConnectionStringDialog dialog(text);
        QTEST(dialog.kind()->currentIndex(), "kind");
        QCOMPARE(dialog.connectionString(), text);
        // Checked for the SQLite and ODBC rows too, so the password field has to exist whatever
        // kind is chosen.
        QCOMPARE(dialog.field("Password")->echoMode(), QLineEdit::Password);
    }

    void connectionDialogTestHidesThePassword() {
        ConnectionStringDialog dialog(
            "Provider=PostgreSQL;Host=127.0.0.1;Port=1;Database=x;User ID=u;Password=Geheim42");
        dialog.testConnection();
        // An empty outcome would pass the next check without proving anything, so a message must
        // be there first.
        QVERIFY(!dialog.outcome()->text().isEmpty());
        QVERIFY2(!dialog.outcome()->text().contains("Geheim42"), qPrintable(dialog.outcome()->text()));
    }

    // A driver's message of 2,000 characters wraps: the dialog keeps a reading width with its
    // buttons in sight, and every line of the message is there (a path with no blank to break
    // at is cut where the reading width ends).
    void connectionDialogWrapsALongError_data() {
        QTest::addColumn<QString>("message");
        QString words;
        // The phrase is 48 characters long: 42 rounds give 2,016, which left() cuts to 2,000.
        while (words.size() < 2000)
            words += "could not connect to server: connection refused ";
        QTest::newRow("words") << words.left(2000);
        // 29 characters of words and 197 times 10 of path make 1,999, with no blank after the
        // first 29.
        QTest::newRow("a path") << "unable to open database file " + QString("/srv/data/").repeated(197);
    }
    void connectionDialogWrapsALongError() {
        QFETCH(QString, message);
        ConnectionStringDialog dialog("Provider=SQLite;Data Source=/tmp/x.db");
        dialog.show();
        // Sizes are only meaningful once the window is on screen, and the events processed after
        // setText let the layout react to the long text before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.outcome()->setText(message);
        QApplication::processEvents();
        const QLabel* outcome = dialog.outcome();
        // The width in average characters, rounded down: at 7 pixels a character, 776 pixels give
        // 110 and pass, 777 give 111 and fail.
        const int columns = dialog.width() / outcome->fontMetrics().averageCharWidth();
        QVERIFY2(columns <= 110, qPrintable(QString::number(dialog.width())));
        const QSize screen = dialog.screen()->availableGeometry().size();
        QVERIFY(dialog.frameGeometry().width() <= screen.width() &&
                dialog.frameGeometry().height() <= screen.height());
        // heightForWidth is the height the wrapped text needs at the label's present width; a
        // lower label would cut off its last lines.
        QVERIFY2(
            outcome->height() >= outcome->heightForWidth(outcome->width()),
            qPrintable(
                QString("%1 < %2").arg(outcome->height()).arg(outcome->heightForWidth(outcome->width()))));
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            // A widget's own position is relative to its parent, so it is mapped to the dialog
            // first, in case the button sits in a nested container.
            const QRect place(button->mapTo(&dialog, QPoint()), button->size());
            QVERIFY2(dialog.rect().contains(place), qPrintable(button->text()));
        }
    }

    // A server that takes the connection and never answers: the dialog's events go on, its busy
    // box offers Cancel, and the test ends in the timeout or with Cancel.
    void connectionTestKeepsTheDialogGoing_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("time up") << false << "Cannot connect to";
        QTest::newRow("cancelled") << true << ": cancelled";
    }
    void connectionTestKeepsTheDialogGoing() {
        QFETCH(bool, cancel);
        // Listening is enough for the system to complete the connection, and as nothing here reads
        // or writes, the client waits for a reply. The port is a free one picked by the system.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const DatabaseTimeouts before = databaseTimeouts();
        // These settings are shared by the whole program. They are put back right after the call
        // and before any check, because a failing QVERIFY leaves the function at once and later
        // tests would keep the short ones.
        databaseTimeouts() = {2, 2};
        ConnectionStringDialog dialog(
            QString("Provider=PostgreSQL;Host=127.0.0.1;Port=%1;Database=x;User ID=u")
                .arg(silent.serverPort()));
        dialog.show();
        bool sawBusyBox = false;
        QTimer ticker;
        ticker.setInterval(50);
        // testConnection does not return until the attempt ends, so the box can only be seen from
        // a timer that fires inside it. The flag makes the first sighting the only one acted on,
        // so Cancel is clicked once.
        connect(&ticker, &QTimer::timeout, this, [&] {
            auto* busy = dialog.findChild<QProgressDialog*>("DatabaseBusy");
            if (!busy || !busy->isVisible() || sawBusyBox)
                return;
            sawBusyBox = true;
            if (cancel)
                busy->findChild<QPushButton*>()->click();
        });
        ticker.start();
        dialog.testConnection();
        databaseTimeouts() = before;
        QVERIFY(sawBusyBox); // the dialog's timers ran while it waited
        // Looks for the object itself, so a box that was hidden but still a child of the dialog
        // would fail.
        QVERIFY(!dialog.findChild<QProgressDialog*>("DatabaseBusy"));
        QFETCH(QString, outcome);
        QVERIFY2(dialog.outcome()->text().contains(outcome), qPrintable(dialog.outcome()->text()));
    }

    // SQLite by default creates a missing file when it opens one. A mistyped path must therefore
    // be reported, and the test must not leave an empty database there.
    void connectionTestNamesAMissingSqliteFile() {
        const QString path = m_dir.filePath("getypt.db");
        ConnectionStringDialog dialog("Provider=SQLite;Data Source=" + path);
        dialog.testConnection();
        QVERIFY2(dialog.outcome()->text().endsWith("database file not found: " + path),
                 qPrintable(dialog.outcome()->text()));
        QVERIFY(!QFile::exists(path));
    }
};

// The generated main makes a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestDataObjectWidgets)
#include "test_dataobjectwidgets.moc"
