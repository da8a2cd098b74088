/*
 * Lets the user edit one SQL statement as plain text in a modal dialog. The memo holds the
 * statement: loading a file, setSql and an accepted builder run each replace its text, while
 * saving and sql() read it. The builder is a child dialog made once with the form; openBuilder
 * hands it the current text and takes text back after OK. File names, messages and the modal run
 * go through the prompts object, which must outlive the form.
 */
#include "design/querybuilder/widgets/dbsqleditorform.h"

#include "design/querybuilder/querysqledit.h"
#include "design/querybuilder/widgets/editorparts.h"
#include "design/querybuilder/widgets/kvndbsqleditorform.h"
#include "design/querybuilder/widgets/sqleditorprompts.h"
#include "support/codepage.h"
#include "support/exceptions.h"
#include "support/safefile.h"

#include <QFile>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStringDecoder>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace ordexa::querybuilder {

namespace {

// SQL files are UTF-8 here; older ones may be in the ANSI code page.
QString decodedSqlFile(const QByteArray& bytes) {
    // The file comes in one piece, so no decoder state needs to carry over to another call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The QString type matters: decode() returns a lazy object that does its work on conversion,
    // and hasError() below would be asked too early with auto.
    const QString text = utf8.decode(bytes);
    // A single malformed sequence makes the whole file be read as ANSI. Plain ASCII is valid UTF-8
    // and never gets that far.
    return utf8.hasError() ? codepage::fromAnsi(bytes) : text;
}

} // namespace

TfrDBSQLEditorForm::TfrDBSQLEditorForm(SqlEditorPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts), m_builder(new Tzrfr_KVNDBSQLEditorForm(prompts, this)) {
    setWindowTitle(QStringLiteral("SQL editor"));
    resize(640, 420);

    OpenBtn = toolButton(QStringLiteral("OpenBtn"), QStringLiteral("Load SQL from file"),
                         QStringLiteral("document-open"), QStyle::SP_DialogOpenButton);
    SaveBtn = toolButton(QStringLiteral("SaveBtn"), QStringLiteral("Save SQL to file"),
                         QStringLiteral("document-save"), QStyle::SP_DialogSaveButton);
    // -1 means no fallback icon: when the theme lacks one, the button shows its text alone.
    CutBtn = toolButton(QStringLiteral("CutBtn"), QStringLiteral("Cut"), QStringLiteral("edit-cut"), -1);
    CopyBtn = toolButton(QStringLiteral("CopyBtn"), QStringLiteral("Copy"), QStringLiteral("edit-copy"), -1);
    PasteBtn =
        toolButton(QStringLiteral("PasteBtn"), QStringLiteral("Paste"), QStringLiteral("edit-paste"), -1);
    SQLBtn = new QPushButton(QStringLiteral("SQL builder..."));
    SQLBtn->setObjectName(QStringLiteral("SQLBtn"));
    OkBtn = new QPushButton(QStringLiteral("OK"));
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    // Push buttons in a dialog are auto-default and would answer a plain Enter. That is turned off
    // for all three, which leaves Ctrl+Enter as the key for OK.
    OkBtn->setDefault(false);
    OkBtn->setAutoDefault(false);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    SQLBtn->setAutoDefault(false);

    MemoPanel = new QWidget;
    MemoPanel->setObjectName(QStringLiteral("MemoPanel"));
    Memo = createSqlMemo(MemoPanel, 10);
    Memo->setObjectName(QStringLiteral("Memo"));
    // With no scroll bars and no wrapping, the view moves with the text cursor.
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* memoLayout = new QVBoxLayout(MemoPanel);
    memoLayout->setContentsMargins(0, 0, 0, 0);
    memoLayout->addWidget(Memo);

    auto* tools = new QHBoxLayout;
    tools->setSpacing(2);
    for (QToolButton* button : {OpenBtn, SaveBtn})
        tools->addWidget(button);
    tools->addSpacing(12);
    for (QToolButton* button : {CutBtn, CopyBtn, PasteBtn})
        tools->addWidget(button);
    tools->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(SQLBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(MemoPanel, 1);
    layout->addLayout(buttons);

    connect(OpenBtn, &QToolButton::clicked, this, &TfrDBSQLEditorForm::loadFromFile);
    connect(SaveBtn, &QToolButton::clicked, this, &TfrDBSQLEditorForm::saveToFile);
    connect(CutBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::cut);
    connect(CopyBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::copy);
    connect(PasteBtn, &QToolButton::clicked, Memo, &QPlainTextEdit::paste);
    connect(SQLBtn, &QPushButton::clicked, this, &TfrDBSQLEditorForm::openBuilder);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Qt tells the main Return key from the keypad's Enter, so each needs its own shortcut.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &QDialog::accept);
    }
    Memo->setFocus();
}

QToolButton* TfrDBSQLEditorForm::toolButton(const QString& name, const QString& text,
                                            const QString& themeIcon, int fallbackIcon) {
    // The desktop theme's icon comes first, then the style's standard one. The button gets its
    // parent when its layout is installed in the form.
    QIcon icon = QIcon::fromTheme(themeIcon);
    if (icon.isNull() && fallbackIcon >= 0)
        icon = style()->standardIcon(QStyle::StandardPixmap(fallbackIcon));
    return createToolButton(name, text, text, icon);
}

QString TfrDBSQLEditorForm::sql() const {
    return Memo->toPlainText();
}

void TfrDBSQLEditorForm::setSql(const QString& sql) {
    // setPlainText also drops the memo's undo history, so an edit made before can't be undone
    // afterwards.
    Memo->setPlainText(sql);
}

void TfrDBSQLEditorForm::loadFromFile() {
    const QString fileName = m_prompts.openFileName(this);
    // An empty name means that no file was chosen; the memo stays as it is.
    if (fileName.isEmpty())
        return;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_prompts.showError(this,
                            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
        return;
    }
    // Replaces the whole text, not the selection.
    Memo->setPlainText(decodedSqlFile(file.readAll()));
}

void TfrDBSQLEditorForm::saveToFile() {
    const QString fileName = m_prompts.saveFileName(this);
    if (fileName.isEmpty())
        return;
    try {
        // Written as UTF-8 whatever the encoding it was loaded in: an ANSI file that is loaded and
        // saved under its own name changes its encoding. A failed write arrives as an exception
        // and is shown; the text stays in the memo.
        writeFileAtomically(fileName, Memo->toPlainText().toUtf8());
    } catch (const Exception& error) {
        m_prompts.showError(this, error.message());
    }
}

void TfrDBSQLEditorForm::openBuilder() {
    // Asked before the builder sees the text, so a refused statement leaves both the builder and
    // the memo unchanged.
    if (!builderAccepts(sql())) {
        m_prompts.showError(this, kBuilderRefusesParameters);
        return;
    }
    // Passed on at each opening, because the text may have been edited since the builder last ran.
    m_builder->setSql(sql());
    if (m_prompts.runModal(*m_builder) != QDialog::Accepted)
        return;
    Memo->setPlainText(m_builder->sql());
}

} // namespace ordexa::querybuilder
