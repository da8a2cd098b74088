/*
 * Lets a script be edited while the engine's parser looks over it, and keeps the dialog open as
 * long as the parser finds a problem. A text change restarts a timer, the timer runs check(), and
 * check() hands the line found to markLine(), which colours the text and repaints the margin. The
 * marked line is the state shared by text, margin and dialog: accept() checks once more and then
 * reads it back to place the cursor.
 */
#include "design/designer/scripteditdialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

namespace ordexa::designer {

namespace {
const QColor kMarkColor(255, 215, 215);
// Counted from the last change, so steady typing puts the check off until a pause.
constexpr int kCheckDelayMs = 400;
} // namespace

// The strip that shows the line numbers. It only forwards its painting, because the block geometry
// needed for it is protected in QPlainTextEdit and can be reached only from the editor class.
class LineNumberMargin : public QWidget {
public:
    explicit LineNumberMargin(ScriptTextEdit& editor) : QWidget(&editor), m_editor(editor) {}
    QSize sizeHint() const override { return {m_editor.marginWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor.paintMargin(event); }

private:
    ScriptTextEdit& m_editor;
};

ScriptTextEdit::ScriptTextEdit(QWidget* parent)
    : QPlainTextEdit(parent), m_margin(new LineNumberMargin(*this)) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    // The margin's width depends on the number of digits, so it may change with the number of
    // lines.
    connect(this, &QPlainTextEdit::blockCountChanged, this,
            [this] { setViewportMargins(marginWidth(), 0, 0, 0); });
    // The margin is not part of the viewport and has to follow it: a scroll moves its pixels by
    // the same distance, other updates repaint just the rows touched.
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int dy) {
        if (dy != 0)
            m_margin->scroll(0, dy);
        else
            m_margin->update(0, rect.y(), m_margin->width(), rect.height());
    });
    // The first block exists before the connection above is made, so the starting width is set by
    // hand.
    setViewportMargins(marginWidth(), 0, 0, 0);
}

int ScriptTextEdit::marginWidth() const {
    const int digits = int(QString::number(std::max(1, blockCount())).size());
    return 10 + fontMetrics().horizontalAdvance(u'9') * std::max(digits, 2);
}

// The viewport margins merely leave the space free; the strip itself has to be placed there after
// each resize.
void ScriptTextEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    const QRect area = contentsRect();
    m_margin->setGeometry(area.left(), area.top(), marginWidth(), area.height());
}

// Remembers the line even when the text has no such line; then nothing is coloured in the text.
void ScriptTextEdit::markLine(int line) {
    m_marked = line;
    QList<QTextEdit::ExtraSelection> marks;
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (line > 0 && block.isValid()) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(kMarkColor);
        // Without this property a cursor that selects no characters would show no background at
        // all.
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(block);
        marks << mark;
    }
    // Replaces the earlier marks, so an empty list clears them.
    setExtraSelections(marks);
    m_margin->update();
}

// Walks the text blocks from the first visible one down to the end of the area to repaint, keeping
// the top of each in viewport coordinates.
void ScriptTextEdit::paintMargin(QPaintEvent* event) {
    QPainter painter(m_margin);
    painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
    QTextBlock block = firstVisibleBlock();
    int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
    while (block.isValid() && top <= event->rect().bottom()) {
        const int height = qRound(blockBoundingRect(block).height());
        const int line = block.blockNumber() + 1;
        // Blocks above the area are not drawn, but their height still counts towards the position
        // of the next one.
        if (block.isVisible() && top + height >= event->rect().top()) {
            const QRect row(0, top, m_margin->width() - 5, height);
            if (line == m_marked)
                painter.fillRect(row.adjusted(0, 0, 5, 0), Qt::red);
            painter.setPen(line == m_marked ? Qt::white : palette().color(QPalette::PlaceholderText));
            painter.drawText(row, Qt::AlignRight | Qt::AlignVCenter, QString::number(line));
        }
        block = block.next();
        top += height;
    }
}

ScriptEditDialog::ScriptEditDialog(const QString& title, const QString& script, QWidget* parent)
    : QDialog(parent), m_editor(new ScriptTextEdit(this)), m_problem(new QLabel(this)),
      m_checkLater(new QTimer(this)) {
    setWindowTitle(title);
    resize(600, 400);
    m_editor->setPlainText(script);
    m_problem->setWordWrap(true);
    m_problem->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_checkLater->setSingleShot(true);
    m_checkLater->setInterval(kCheckDelayMs);
    connect(m_checkLater, &QTimer::timeout, this, &ScriptEditDialog::check);
    // start() on a running timer begins the wait anew. Connected after setPlainText(), so filling
    // in the script does not set the timer off; the check() at the end covers the starting text.
    connect(m_editor, &QPlainTextEdit::textChanged, m_checkLater, qOverload<>(&QTimer::start));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so the signal reaches the override below and OK cannot bypass the
    // check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_editor, 1);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    check();
}

QString ScriptEditDialog::script() const {
    return m_editor->toPlainText();
}

bool ScriptEditDialog::check() {
    // A check still waiting would only repeat this one.
    m_checkLater->stop();
    const std::optional<ScriptProblem> problem = scriptProblem(script());
    m_editor->markLine(problem ? problem->line : 0);
    m_problem->setText(problem ? problem->message : QString());
    m_problem->setStyleSheet(problem ? QStringLiteral("color: #b00000") : QString());
    return !problem;
}

// Closes the dialog only when the script parses; otherwise the focus goes back to the text. A
// marked line outside the text leaves the cursor where it is.
void ScriptEditDialog::accept() {
    if (!check()) {
        // Straight to the line the parser stopped at.
        if (const QTextBlock line = m_editor->document()->findBlockByNumber(m_editor->markedLine() - 1);
            line.isValid())
            m_editor->setTextCursor(QTextCursor(line));
        m_editor->setFocus();
        return;
    }
    QDialog::accept();
}

} // namespace ordexa::designer
