/*
 * Answers the button's click with a folder chooser and leaves the typed text alone when the
 * chooser is cancelled.
 */
#include "config/widgets/directoryedit.h"

#include <QFileDialog>

namespace ordexa {

DirectoryEdit::DirectoryEdit(QWidget* parent) : ButtonEdit(parent) {
    connect(this, &ButtonEdit::ButtonClicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QString(), text());
        if (!folder.isEmpty())
            setText(folder);
    });
}

} // namespace ordexa
