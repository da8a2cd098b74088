#pragma once

#include "engine/widgets/previewwindow.h"
#include "render/jobinteraction.h"

#include <functional>

class QWidget;

namespace ordexa::render {

// A job's questions and messages as the program's modal windows.
class WidgetJobInteraction : public JobInteraction {
public:
    // The preview prints on `printer` and offers `buttons`; `window` is the main window, which
    // owns the dialogs and steps aside while the mail program runs.
    WidgetJobInteraction(engine::ReportPrinter& printer, engine::PreviewButtons buttons, QWidget* window);

    bool askDuplicate() override;
    void showPreview(engine::Report& report) override;
    void showError(const QString& caption, const QString& message) override;
    void setStatus(const QString& text) override;
    void minimise() override;
    bool showsDocuments() const override;
    void setButtons(engine::PreviewButtons buttons) { m_buttons = buttons; }

    std::function<void(const QString&)> onStatus;

private:
    engine::ReportPrinter& m_printer;
    engine::PreviewButtons m_buttons;
    QWidget* m_window;
};

} // namespace ordexa::render
