/*
 * Builds a window with one check box, unticked at first, and an OK button, centres it on the
 * primary screen and reports the box once the window has closed.
 */
#include "render/widgets/duplicaatdialog.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ordexa::render {

TfrmDuplicaat::TfrmDuplicaat(QWidget* parent)
    : QDialog(parent), cbDuplicaat(new QCheckBox(QStringLiteral("Duplicaat Vermelden ?"), this)) {
    setWindowTitle(QStringLiteral("Duplicaat"));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cbDuplicaat);
    layout->addWidget(ok, 0, Qt::AlignCenter);
    // The size has to be settled before the move, because rect() supplies the half width and
    // height that centre the window.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool AskDuplicate(QWidget* parent) {
    TfrmDuplicaat dialog(parent);
    dialog.exec();
    return dialog.cbDuplicaat->isChecked();
}

} // namespace ordexa::render
