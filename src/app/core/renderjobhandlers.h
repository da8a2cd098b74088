#pragma once

#include "app/core/jobhandlers.h"
#include "render/kvxjob.h"
#include "render/textjob.h"

namespace ordexa::app {

class ShellSettings;

// The job handlers of the program, each reading the live settings as the job starts.
class RenderJobHandlers : public JobHandlers {
public:
    RenderJobHandlers(render::RunMode mode, ShellSettings& settings, printing::PrinterSystem& printers,
                      render::JobInteraction& interaction, const render::TextPrintSwitches& switches);

    void printTextJob(const QString& path) override;
    void processKvxJob(const QString& path, bool unattended, bool mayAskDuplicate) override;
    void convertKvcJob(const QString& path) override;
    void convertIniJob(const QString& path) override;

    render::KvxJobProcessor& kvx() { return m_kvx; }
    render::TextJobPrinter& text() { return m_text; }

private:
    ShellSettings& m_settings;
    render::KvxJobProcessor m_kvx;
    render::TextJobPrinter m_text;
};

} // namespace ordexa::app
