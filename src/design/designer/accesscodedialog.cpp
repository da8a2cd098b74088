/*
 * Asks for an access code in a small modal window and reports a refused one.
 * WidgetAccessCodeQuestions builds a new TfrmToegangskode for each question, fills its two lines,
 * runs it and returns the text of the code field. The constructor sets up the fixed layout, and
 * showEvent() empties the field at each showing.
 */
#include "design/designer/accesscodedialog.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ordexa::designer {

TfrmToegangskode::TfrmToegangskode(QWidget* parent)
    : QDialog(parent), Lijn1(new QLabel(this)), Lijn2(new QLabel(this)), edtKode(new QLineEdit(this)),
      BitBtn1(new QPushButton(QStringLiteral("OK"), this)) {
    setObjectName(QStringLiteral("frmToegangskode"));
    setWindowTitle(QStringLiteral("Toegangskode"));
    Lijn1->setObjectName(QStringLiteral("Lijn1"));
    Lijn2->setObjectName(QStringLiteral("Lijn2"));
    edtKode->setObjectName(QStringLiteral("edtKode"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // 337 x 198 pixels at 96 dots per inch.
    const double dpi = logicalDpiX() / 96.0;
    // The size scales with the screen's density: at 144 dots per inch the factor is 1.5, and 505.5
    // x 297 is rounded to 506 x 297.
    setFixedSize(QSizeF(337 * dpi, 198 * dpi).toSize());

    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    panel->setBackgroundRole(QPalette::Base);
    auto* lines = new QVBoxLayout(panel);
    for (QLabel* line : {Lijn1, Lijn2}) {
        // The labels were created as children of the dialog and move into the panel that frames
        // them. They wrap because the window can't grow with the text.
        line->setParent(panel);
        line->setAlignment(Qt::AlignCenter);
        line->setWordWrap(true);
        lines->addWidget(line);
    }
    QFont bold = Lijn1->font();
    bold.setBold(true);
    Lijn1->setFont(bold);

    auto* label = new QLabel(QStringLiteral("Toegangskode"), this);
    label->setBuddy(edtKode);
    edtKode->setEchoMode(QLineEdit::Password);
    // The style property takes a character code; 42 is the asterisk, shown for each typed
    // character.
    edtKode->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    auto* code = new QHBoxLayout;
    code->addWidget(label);
    code->addWidget(edtKode, 1);

    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panel, 1);
    layout->addLayout(code);
    layout->addLayout(buttons);
}

// The field is cleared on showing and not on closing, so the typed code can still be read after
// exec() returns.
void TfrmToegangskode::showEvent(QShowEvent* event) {
    edtKode->clear();
    edtKode->setFocus();
    QDialog::showEvent(event);
}

QString WidgetAccessCodeQuestions::askAccessCode(const QString& line1, const QString& line2) {
    // Handles the events already waiting before the modal loop starts, so pending repaints of
    // other windows are done first.
    QApplication::processEvents();
    TfrmToegangskode dialog(m_parent);
    dialog.Lijn1->setText(line1);
    dialog.Lijn2->setText(line2);
    dialog.exec();
    // The result of exec() is not looked at, so closing the window returns whatever was typed,
    // possibly an empty text. The dialog is local, so its text is copied out before it is
    // destroyed.
    return dialog.edtKode->text();
}

void WidgetAccessCodeQuestions::accessCodeRefused() {
    QMessageBox::critical(m_parent, QCoreApplication::applicationName(),
                          QStringLiteral("Toegangskode is ongeldig"), QMessageBox::Cancel);
}

} // namespace ordexa::designer
