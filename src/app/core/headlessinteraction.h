#pragma once

#include "app/core/shellinteraction.h"
#include "render/jobinteraction.h"
#include "support/interaction.h"

namespace ordexa {
class TzrLog;
}

namespace ordexa::app {

// The answers of the service and the command line, which run without a screen: every question
// gets the answer a person confirming the window would give (OK, no duplicate mark, no preview),
// and each one is written to standard error and to the log, when there is one, so nothing that a
// window would have shown goes unseen. No document is opened for a viewer that nobody sees.
class HeadlessInteraction : public ShellInteraction, public render::JobInteraction, public Interaction {
public:
    explicit HeadlessInteraction(TzrLog* log = nullptr) : m_log(log) {}

    void importPathNotSet() override;
    bool abortAfterFailure(const QString& text) override;
    void setJobStatus(const QString&) override {}
    void importFolderServedElsewhere(const QString& text) override { note(text); }
    void notice(const QString& text) override { note(text); }

    bool askDuplicate() override;
    void showPreview(engine::Report& report) override;
    void showError(const QString& caption, const QString& message) override;
    // Nobody sits at a desktop to look at an opened PDF.
    bool showsDocuments() const override { return false; }

    void showException(const Exception& error) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override { showError(QString(), text); }

private:
    void note(const QString& text);

    TzrLog* m_log;
};

} // namespace ordexa::app
