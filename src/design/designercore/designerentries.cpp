/*
 * Runs the designer on the program's one report, either emptied or loaded from a file. The
 * designer callback returns only when it closes, so the steps after it wait until then.
 */
#include "design/designercore/designerentries.h"

#include "design/designercore/layoutpassword.h"
#include "engine/model/report.h"

namespace ordexa::designer {

DesignerEntries::DesignerEntries(engine::Report& report, AccessCodeQuestions& questions,
                                 DesignReport designReport)
    : m_report(report), m_questions(questions), m_designReport(std::move(designReport)) {}

void DesignerEntries::DesignNewLayout() {
    // Both hooks are optional, and calling an empty std::function would throw.
    if (setBusy)
        setBusy(true);
    m_report.Clear();
    m_report.SetFileName(QString());
    m_designReport(m_report);
    if (setBusy)
        setBusy(false);
    if (startPolling)
        startPolling();
}

void DesignerEntries::EditLayoutFile(const QString& path) {
    m_report.LoadFromFile(path);
    // The check needs the loaded report. When it refuses, clearing keeps the loaded layout from
    // staying in memory.
    if (LayoutPasswordCheck(m_report, m_questions))
        m_designReport(m_report);
    else
        m_report.Clear();
}

} // namespace ordexa::designer
