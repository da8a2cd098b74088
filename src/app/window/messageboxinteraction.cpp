/*
 * Shows errors and messages in modal Qt boxes titled with the application's name.
 */
#include "app/window/messageboxinteraction.h"

#include <QApplication>
#include <QMessageBox>

namespace ordexa::app {

// Without an active window the parent is null and the box opens as a window of its own.
void MessageBoxInteraction::showException(const Exception& error) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), error.message());
}

void MessageBoxInteraction::showMessage(const QString& text) {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationName(), text);
}

void MessageBoxInteraction::showError(const QString& text) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(), text);
}

} // namespace ordexa::app
