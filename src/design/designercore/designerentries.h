#pragma once

#include <QString>
#include <functional>

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

class AccessCodeQuestions;

// How the program opens the designer on its report object: from the toolbar or "/N" on a new
// layout, from "/E" on a layout file behind its password. While the designer is open the
// program's busy flag keeps the import poll out.
class DesignerEntries {
public:
    using DesignReport = std::function<void(engine::Report&)>; // modal: returns when closed

    DesignerEntries(engine::Report& report, AccessCodeQuestions& questions, DesignReport designReport);

    // The program's busy flag and its poll timer.
    std::function<void(bool busy)> setBusy;
    std::function<void()> startPolling;

    // Busy, the report cleared, the designer until it closes, not busy, polling again.
    void DesignNewLayout();
    // The file loaded (a missing one leaves the report as it is, without a file name), then the
    // designer when the password check allows, otherwise the report cleared. A damaged file
    // leaves as ELayoutError before anything is shown.
    void EditLayoutFile(const QString& path);

private:
    engine::Report& m_report;
    AccessCodeQuestions& m_questions;
    DesignReport m_designReport;
};

} // namespace ordexa::designer
