/*
 * Puts a job's questions, previews and errors on screen as Qt windows belonging to one main
 * window, and hands status text to a callback. Nothing is kept between calls except the printer,
 * the preview buttons and that window, none of which is owned here.
 */
#include "render/widgets/widgetjobinteraction.h"

#include "render/widgets/duplicaatdialog.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QWidget>

namespace ordexa::render {

WidgetJobInteraction::WidgetJobInteraction(engine::ReportPrinter& printer, engine::PreviewButtons buttons,
                                           QWidget* window)
    : m_printer(printer), m_buttons(buttons), m_window(window) {}

bool WidgetJobInteraction::askDuplicate() {
    return AskDuplicate(m_window);
}

void WidgetJobInteraction::showPreview(engine::Report& report) {
    engine::showPreview(report, m_printer, m_buttons, m_window);
}

void WidgetJobInteraction::showError(const QString& caption, const QString& message) {
    QMessageBox::critical(m_window, caption, message, QMessageBox::Ok);
}

void WidgetJobInteraction::setStatus(const QString& text) {
    // Calling an empty std::function throws, so without a listener the status text is dropped.
    if (onStatus)
        onStatus(text);
}

void WidgetJobInteraction::minimise() {
    if (m_window)
        m_window->showMinimized();
}

// Only the Qt platform's name decides: a minimised or null window still counts as showing
// documents.
bool WidgetJobInteraction::showsDocuments() const {
    // Windows drawn off screen (a test, a session without a display) have nobody looking at them.
    const QString platform = QGuiApplication::platformName();
    return platform != u"offscreen" && platform != u"minimal";
}

} // namespace ordexa::render
