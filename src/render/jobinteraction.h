#pragma once

#include <QString>

namespace ordexa::engine {
class Report;
}

namespace ordexa::render {

// What a KVX job shows to or asks of a person. The program answers with real windows; the
// headless service and the tests answer themselves.
class JobInteraction {
public:
    virtual ~JobInteraction() = default;
    // The "Duplicaat" question: whether the copy carries the duplicate mark.
    virtual bool askDuplicate() = 0;
    // The prepared report in the modal preview; the person may print from there.
    virtual void showPreview(engine::Report& report) = 0;
    // A modal message with an error icon and an OK button.
    virtual void showError(const QString& caption, const QString& message) = 0;
    // The job being processed (empty when none), for the status bar.
    virtual void setStatus(const QString& text) { (void)text; }
    // Out of the way while the mail program runs.
    virtual void minimise() {}
    // Whether a person at a desktop sees what openDocument opens. Without one, a PDF-mode job
    // keeps its PDF under the job's name instead of opening a temporary one and waiting.
    virtual bool showsDocuments() const { return true; }
    // Opens a document with the desktop's default application.
    virtual void openDocument(const QString& path);
};

} // namespace ordexa::render
