#pragma once

#include <QString>
#include <functional>

namespace ordexa::engine {

class Report;
class ReportPage;

// Runs a control's script: the script text and the control's name (for error messages).
using ControlScriptRunner = std::function<void(const QString& script, const QString& owner)>;

// Shows a layout's dialog pages before the report is prepared. The engine itself has no
// windows: the widgets library installs the runner that shows real dialogs.
class DialogPageRunner {
public:
    virtual ~DialogPageRunner() = default;
    // Shows the page modally and leaves what the user entered in the controls' properties;
    // button scripts run through `runScript`. False when the user cancelled.
    virtual bool show(ReportPage& page, const ControlScriptRunner& runScript) = 0;
};

// Installs the process-wide runner (not owned); nullptr restores the headless one, which
// accepts every page with the values its controls hold.
void setDialogPageRunner(DialogPageRunner* runner);
DialogPageRunner& dialogPageRunner();

// Shows the report's dialog pages in their order; false as soon as one is cancelled.
bool showDialogPages(Report& report, const ControlScriptRunner& runScript);

} // namespace ordexa::engine
