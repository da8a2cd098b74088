/*
 * Answers the editors' prompts with Qt's own dialogs; each call blocks until the user closes the
 * dialog.
 */
#include "design/querybuilder/widgets/sqleditorprompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace ordexa::querybuilder {

void WidgetSqlEditorPrompts::showError(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QString(), text, QMessageBox::Ok);
}

void WidgetSqlEditorPrompts::showWarning(QWidget* parent, const QString& text) {
    QMessageBox::warning(parent, QString(), text, QMessageBox::Ok);
}

QString WidgetSqlEditorPrompts::openFileName(QWidget* parent) {
    // Cancelling gives a null string, which callers see as empty.
    return QFileDialog::getOpenFileName(parent);
}

QString WidgetSqlEditorPrompts::saveFileName(QWidget* parent) {
    return QFileDialog::getSaveFileName(parent);
}

int WidgetSqlEditorPrompts::runModal(QDialog& dialog) {
    // The dialog is passed by reference and stays the caller's, so its fields can be read
    // afterwards.
    return dialog.exec();
}

} // namespace ordexa::querybuilder
