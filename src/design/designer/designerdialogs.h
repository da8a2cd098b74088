#pragma once

#include "design/designercore/layoutpassword.h"
#include "design/designercore/pagesetup.h"
#include "engine/output/displaylist.h"
#include "support/exceptions.h"

#include <QColor>
#include <QDateTime>
#include <QPoint>
#include <QStringList>
#include <optional>

class QAction;

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// Every question the designer asks and every window it opens over itself, so that nothing in
// the designer waits on a dialog that a test cannot answer. The program uses the widget
// dialogs; tests answer from a script.
class DesignerDialogs : public AccessCodeQuestions {
public:
    enum class SaveAnswer { Save, Discard, Cancel };
    enum class RecoverAnswer { Open, Discard, Keep };
    // What a job file chosen for a file object is: a sample to see while designing, or the file
    // the object always reads.
    enum class JobFileUse { Sample, Source, Cancel };
    // What a text holds, for the text editor to offer fitting help.
    enum class TextKind { Plain, ExpressionText, Expression, Script };

    // "Save the changes to NAME?" with Yes, No and Cancel.
    virtual SaveAnswer askSaveChanges(const QString& documentName) = 0;
    // "The designer ended without saving NAME (changed at TIME). Open the recovered copy?" with
    // Open, Discard and Keep (asked again at the next start).
    virtual RecoverAnswer askRecover(const QString& documentName, const QDateTime& written) = 0;
    // A layout file to open or to save as; empty when cancelled.
    virtual QString openFileName(const QString& folder) = 0;
    virtual QString saveFileName(const QString& suggestion) = 0;
    // A job file (.kvx) to show while designing; empty when cancelled.
    virtual QString jobFileName(const QString& current) = 0;
    virtual JobFileUse askJobFileUse(const QString& file) = 0;
    virtual void showError(const QString& text) = 0;
    // A failure caught in the designer, unless the part that failed has shown it already.
    void showFailure(const Exception& error) {
        if (!error.shown())
            showError(error.message());
    }
    // The problems a preview met, one a line.
    virtual void showReportErrors(const QStringList& errors) = 0;
    virtual void showPreview(engine::Report& report) = 0;
    // A text edited in a window of its own (an expression: in the expression editor); nullopt
    // when cancelled. `report` offers the data sets, variables and functions for inserting
    // expressions.
    virtual std::optional<QString> editText(const QString& title, const QString& text, TextKind kind,
                                            engine::Report& report) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& current) = 0;
    virtual std::optional<engine::FontSpec> chooseFont(const engine::FontSpec& current) = 0;
    // A picture file; empty when cancelled.
    virtual QString pictureFileName() = 0;
    virtual std::optional<PageSetup> pageSetup(const PageSetup& current) = 0;
    virtual std::optional<QString> askName(const QString& title, const QString& current) = 0;
    virtual std::optional<double> askGridSize(double millimetres) = 0;
    // A context menu at `position` (global) of these actions (nullptr: a separator); the one
    // chosen, nullptr when none.
    virtual QAction* chooseAction(const QList<QAction*>& actions, QPoint position) = 0;
};

} // namespace ordexa::designer
