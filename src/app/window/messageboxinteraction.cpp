#include "app/window/messageboxinteraction.h"

#include <QApplication>
#include <QMessageBox>

namespace ordexa::app {

void MessageBoxInteraction::showException(const Exception& error) {
    QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                          error.message());
}

void MessageBoxInteraction::showMessage(const QString& text) {
    QMessageBox::information(QApplication::activeWindow(), QApplication::applicationDisplayName(), text);
}

} // namespace ordexa::app
