/*
 * Walks a report's dialog pages and passes those with controls to the installed runner, or to a
 * built-in one that accepts them when none is installed.
 */
#include "engine/objects/dialogpages.h"

#include "engine/model/report.h"
#include "engine/objects/dialogcontrols.h"

#include <algorithm>

namespace ordexa::engine {

namespace {

class AcceptingRunner : public DialogPageRunner {
public:
    bool show(ReportPage&, const ControlScriptRunner&) override { return true; }
};

// Returning a reference to the function's static lets the setter and the getter share one pointer,
// which is ready on first use whatever the start-up order.
DialogPageRunner*& installedRunner() {
    static DialogPageRunner* runner = nullptr;
    return runner;
}

bool hasControls(const ReportPage& page) {
    return std::any_of(page.objects().begin(), page.objects().end(),
                       [](const auto& object) { return dynamic_cast<const DialogControl*>(object.get()); });
}

} // namespace

void setDialogPageRunner(DialogPageRunner* runner) {
    installedRunner() = runner;
}

DialogPageRunner& dialogPageRunner() {
    static AcceptingRunner headless;
    return installedRunner() ? *installedRunner() : headless;
}

// A dialog page that only carries the layout's data objects has nothing to ask.
bool showDialogPages(Report& report, const ControlScriptRunner& runScript) {
    // The runner is called last in the condition, so other page kinds and pages without controls
    // never reach it.
    for (const auto& page : report.pages())
        if (page->kind() == ReportPage::Kind::Dialog && hasControls(*page) &&
            !dialogPageRunner().show(*page, runScript))
            return false;
    return true;
}

} // namespace ordexa::engine
