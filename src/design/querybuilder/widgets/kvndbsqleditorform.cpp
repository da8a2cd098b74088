/*
 * Keeps one SQL statement in two forms, a diagram and a text, and runs it against the database.
 * The session owns the design that the Builder page shows, while the SQL page has its own memo.
 * leavePage carries changes from the page being left to the other form, and pageChanged goes back
 * when that fails. The memo's modified mark tells whether its text still has to be read by the
 * design. Code that changes pages itself uses switchTo, which skips these rules.
 */
#include "design/querybuilder/widgets/kvndbsqleditorform.h"

#include "design/querybuilder/builderstate.h"
#include "design/querybuilder/querysqledit.h"
#include "design/querybuilder/widgets/editorparts.h"
#include "design/querybuilder/widgets/querybuilderwidget.h"
#include "design/querybuilder/widgets/querydiagram.h"
#include "design/querybuilder/widgets/resultgrid.h"
#include "design/querybuilder/widgets/sqleditorprompts.h"
#include "design/querybuilder/widgets/tablelist.h"

#include "support/exceptions.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordexa::querybuilder {

namespace {

// The hourglass while the database is asked, whatever the outcome; the work runs on the
// connection's thread while the window's events go on.
struct WaitCursor {
    explicit WaitCursor(dataobjects::SqlWaiter& waiter) : waiting(waiter) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, so each one set must be restored exactly once; a copy would
    // restore it twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    dataobjects::SqlWaitScope waiting;
};

} // namespace

Tzrfr_KVNDBSQLEditorForm::Tzrfr_KVNDBSQLEditorForm(SqlEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setWindowTitle(QStringLiteral("SQL editor"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 700); // when it is restored from maximised
    setWindowState(windowState() | Qt::WindowMaximized);

    auto* toolbar = new QToolBar(this);
    toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnTables = toolButton(QStringLiteral("btnTables"), QStringLiteral("Tables"), QString(),
                           QStyle::SP_FileDialogListView);
    btnTables->setCheckable(true);
    btnExecute = toolButton(QStringLiteral("btnExecute"), QStringLiteral("Execute"),
                            QStringLiteral("Execute Query"), QStyle::SP_MediaPlay);
    btnClear = toolButton(QStringLiteral("btnClear"), QStringLiteral("Clear"), QStringLiteral("Clear Design"),
                          QStyle::SP_DialogResetButton);
    CancelBtn = toolButton(QStringLiteral("CancelBtn"), QStringLiteral("Cancel"), QStringLiteral("Cancel"),
                           QStyle::SP_DialogCancelButton);
    OkBtn = toolButton(QStringLiteral("OkBtn"), QStringLiteral("OK"), QStringLiteral("Save Changes"),
                       QStyle::SP_DialogOkButton);
    toolbar->addWidget(btnTables);
    toolbar->addSeparator();
    toolbar->addWidget(btnExecute);
    toolbar->addWidget(btnClear);
    toolbar->addSeparator();
    toolbar->addWidget(CancelBtn);
    toolbar->addWidget(OkBtn);

    paTables = new QWidget;
    paTables->setObjectName(QStringLiteral("paTables"));
    lvTables = new TableList;
    lvTables->setObjectName(QStringLiteral("lvTables"));
    auto* tablesLayout = new QVBoxLayout(paTables);
    tablesLayout->setContentsMargins(0, 0, 0, 0);
    tablesLayout->addWidget(lvTables);

    // Must run before the splitter takes Pages and before the connections below use QueryBuilder
    // and DBGrid.
    buildPages();
    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    Splitter->addWidget(paTables);
    Splitter->addWidget(Pages);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizes({200, 800});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolbar);
    layout->addWidget(Splitter);

    connect(btnTables, &QToolButton::toggled, this, &Tzrfr_KVNDBSQLEditorForm::showTableList);
    connect(btnExecute, &QToolButton::clicked, this, &Tzrfr_KVNDBSQLEditorForm::execute);
    connect(btnClear, &QToolButton::clicked, this, &Tzrfr_KVNDBSQLEditorForm::clearDesign);
    connect(OkBtn, &QToolButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QToolButton::clicked, this, &QDialog::reject);
    // A double click can come while the SQL page is showing, so the memo gets the design's new
    // statement at once. A drop needs no such step: it lands on the Builder page, and leaving that
    // page writes the text.
    connect(lvTables, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        addTable(item->text(0));
        mmSQL->setPlainText(sql());
    });
    connect(QueryBuilder->diagram(), &QueryDiagram::tableDropped, this,
            [this](const QString& name, const QPoint& position) { addTable(name, position); });
    connect(&m_session.design(), &QueryDesign::parserError, this, &Tzrfr_KVNDBSQLEditorForm::parserError);
    // The design calls this when it needs a table's fields, so the wait cursor belongs here and
    // not with its callers. Capturing this is fine as the design lives inside m_session, a member
    // of this form.
    m_session.design().setFieldSource([this](const QString& table) {
        const WaitCursor wait(m_waiter);
        return m_session.columnsOf(table);
    });
    connect(DBGrid, &ResultGrid::refreshRequested, this, [this] {
        const WaitCursor wait(m_waiter);
        m_session.refresh();
        DBGrid->setRows(m_session.rows());
    });

    btnTables->setChecked(true);
    showTableList(true);
    setResultVisible(false);
    // From here on a page change follows the rules of leavePage; until now pageChanged only noted
    // the index.
    m_loading = false;
}

// Child widgets would otherwise be deleted by the QObject base destructor, which runs after
// members such as m_session are already destroyed.
Tzrfr_KVNDBSQLEditorForm::~Tzrfr_KVNDBSQLEditorForm() {
    delete Splitter; // the widgets that show the design go before the design
}

QToolButton* Tzrfr_KVNDBSQLEditorForm::toolButton(const QString& name, const QString& text,
                                                  const QString& hint, int icon) {
    return createToolButton(name, text, hint, style()->standardIcon(QStyle::StandardPixmap(icon)));
}

void Tzrfr_KVNDBSQLEditorForm::buildPages() {
    Pages = new QTabWidget;
    Pages->setObjectName(QStringLiteral("Pages"));
    Pages->setDocumentMode(true);

    tsBuilder = new QWidget;
    QueryBuilder = new QueryBuilderWidget(m_session.design());
    QueryBuilder->setObjectName(QStringLiteral("QueryBuilder"));
    auto* builderLayout = new QVBoxLayout(tsBuilder);
    builderLayout->setContentsMargins(0, 0, 0, 0);
    builderLayout->addWidget(QueryBuilder);

    tsSQL = new QWidget;
    mmSQL = createSqlMemo(tsSQL, 10);
    mmSQL->setObjectName(QStringLiteral("mmSQL"));
    auto* sqlLayout = new QVBoxLayout(tsSQL);
    sqlLayout->setContentsMargins(4, 4, 4, 4);
    sqlLayout->addWidget(mmSQL);

    tsResult = new QWidget;
    DBGrid = new ResultGrid;
    DBGrid->setObjectName(QStringLiteral("DBGrid"));
    auto* resultLayout = new QVBoxLayout(tsResult);
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->addWidget(DBGrid);

    // Builder comes first and so has index 0, the value m_page starts with. The signal is
    // connected after the tabs are added, so that the first tab becoming current is not taken for
    // a user's choice.
    Pages->addTab(tsBuilder, QStringLiteral("Builder"));
    Pages->addTab(tsSQL, QStringLiteral("SQL"));
    Pages->addTab(tsResult, QStringLiteral("Result"));
    connect(Pages, &QTabWidget::currentChanged, this, &Tzrfr_KVNDBSQLEditorForm::pageChanged);
}

void Tzrfr_KVNDBSQLEditorForm::showTableList(bool shown) {
    paTables->setVisible(shown);
    btnTables->setToolTip(shown ? QStringLiteral("Hide table list") : QStringLiteral("Show table list"));
}

void Tzrfr_KVNDBSQLEditorForm::connectTo(const QString& connectionString) {
    const WaitCursor wait(m_waiter);
    // If this throws, the table list and the design stay as they were, and the exception goes on
    // to the caller.
    m_session.connect(connectionString, [] { QCoreApplication::processEvents(); });
    lvTables->setNames(m_session.tableNames());
    clearDesign();
}

// The cleared mark says that the text matches the design, so leavePage will not parse it again.
void Tzrfr_KVNDBSQLEditorForm::showSqlText(const QString& sql) {
    mmSQL->setPlainText(sql);
    mmSQL->document()->setModified(false);
}

void Tzrfr_KVNDBSQLEditorForm::setSql(const QString& sql) {
    // The text has to be in the memo before the design parses it, because parserError selects the
    // faulty token there.
    showSqlText(sql);
    m_session.design().setSql(sql);
    showPageForDesign();
}

void Tzrfr_KVNDBSQLEditorForm::restoreBuilderState(const QString& state) {
    showSqlText(builderStateSql(state));
    m_session.restoreBuilderState(state);
    showPageForDesign();
}

void Tzrfr_KVNDBSQLEditorForm::showPageForDesign() {
    switchTo(m_session.design().parsed() ? tsBuilder : tsSQL);
}

void Tzrfr_KVNDBSQLEditorForm::switchTo(QWidget* page) {
    // A page chosen by the editor itself, not by the user: the rules for leaving a page ran.
    m_switching = true;
    Pages->setCurrentWidget(page);
    // Set here as well, since no signal comes when the page is already the current one.
    m_page = Pages->currentIndex();
    m_switching = false;
}

void Tzrfr_KVNDBSQLEditorForm::setResultVisible(bool visible) {
    // A hidden tab keeps its index, so page numbers stay valid while the result is not shown.
    Pages->setTabVisible(Pages->indexOf(tsResult), visible);
}

bool Tzrfr_KVNDBSQLEditorForm::leavePage(int page) {
    QueryDesign& design = m_session.design();
    if (page == Pages->indexOf(tsBuilder)) {
        showSqlText(design.sql());
        return true;
    }
    if (page != Pages->indexOf(tsSQL))
        return true;
    // What the diagram cannot read it reports through parserError; the text stays to be mended.
    if (mmSQL->document()->isModified() && design.setSql(mmSQL->toPlainText()))
        mmSQL->document()->setModified(false);
    // Text left unmodified since a failed parse still holds the user on the SQL page, because the
    // design remains unparsed.
    return design.parsed();
}

void Tzrfr_KVNDBSQLEditorForm::pageChanged(int index) {
    if (m_loading || m_switching) {
        m_page = index;
        return;
    }
    // The signal comes after the tabs have switched, so refusing means switching back. Going from
    // SQL (1) to Builder (0) with unreadable text leaves m_page at 1 and shows page 1 again.
    if (!leavePage(m_page)) {
        switchTo(Pages->widget(m_page));
        return;
    }
    m_page = index;
}

void Tzrfr_KVNDBSQLEditorForm::parserError(const QString& message, int position, const QString& token) {
    // For position 12 and a token of 4 characters the start is 7, and characters 7 to 10 are
    // selected. A start below 0 skips the selection, but the message is still shown.
    const int start = position - int(token.size()) - 1;
    if (start >= 0 && start + token.size() <= mmSQL->document()->characterCount()) {
        QTextCursor cursor(mmSQL->document());
        cursor.setPosition(start);
        cursor.setPosition(start + int(token.size()), QTextCursor::KeepAnchor);
        mmSQL->setTextCursor(cursor);
    }
    m_prompts.showError(this, message);
}

void Tzrfr_KVNDBSQLEditorForm::execute() {
    QString text;
    // On the SQL page the memo's own text is run, so a statement the diagram cannot show can still
    // be executed. From the Result page there is nothing to run.
    if (Pages->currentWidget() == tsBuilder)
        text = sql();
    else if (Pages->currentWidget() == tsSQL)
        text = mmSQL->toPlainText();
    else
        return;
    // Brings the other form up to date before the page changes. The answer is ignored on purpose:
    // text that the design cannot read still runs.
    leavePage(Pages->currentIndex());
    // The lambda limits the wait cursor to the run itself, so it is gone before a message box
    // opens.
    const auto result = [&] {
        const WaitCursor wait(m_waiter);
        return m_session.run(text);
    }();
    switch (result) {
    // Nothing was run, so the user stays on the page and the result grid is left alone. A failed
    // run, by contrast, goes on to the Result page after its message.
    case QueryBuilderSession::RunResult::HasParameters:
        m_prompts.showWarning(this, kRunRefusesParameters);
        return;
    case QueryBuilderSession::RunResult::Failed:
        m_prompts.showError(this, m_session.lastError());
        break;
    case QueryBuilderSession::RunResult::Ran:
        break;
    }
    DBGrid->setRows(m_session.rows());
    setResultVisible(true);
    // Uses switchTo because leavePage has already run; a refusal there would otherwise keep the
    // result from being shown.
    switchTo(tsResult);
}

void Tzrfr_KVNDBSQLEditorForm::clearDesign() {
    m_session.clearDesign();
    showSqlText(QString());
    setResultVisible(false);
}

void Tzrfr_KVNDBSQLEditorForm::addTable(const QString& name, const QPoint& position) {
    const WaitCursor wait(m_waiter);
    // The rows of the last run are given up before the design changes, and the Result page is
    // hidden with them.
    m_session.closeQuery();
    setResultVisible(false);
    try {
        m_session.dropTable(name, position);
    } catch (const Exception& error) {
        m_prompts.showError(this, error.message());
    }
    m_session.closeQuery();
}

void Tzrfr_KVNDBSQLEditorForm::accept() {
    // Text typed on the SQL page counts even when the page was never left.
    if (Pages->currentWidget() == tsSQL)
        leavePage(Pages->currentIndex());
    QDialog::accept();
}

} // namespace ordexa::querybuilder
