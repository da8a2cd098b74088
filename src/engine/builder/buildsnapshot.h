#pragma once

#include "engine/model/report.h"

#include <utility>
#include <vector>

namespace ordexa::engine {

// What a build may change in its report and must give back, so that every build (each copy of a
// job, each pass of one build) starts from the same layout: the dictionary's variables and the
// settable properties of pages, bands and objects, which scripts set while the report is built,
// and the names of objects that scripts may rename.
// A component keeps the changes it asks to keep (ReportComponent::keepsBuildChanges).
class BuildSnapshot {
public:
    explicit BuildSnapshot(Report& report);

    // Puts back every value that changed since the snapshot. Never throws: a component that
    // fails to follow a value it got back reports that when it is used next.
    void restore();

private:
    struct Saved {
        ReportComponent* component;
        QString name;
        std::vector<std::pair<QString, QVariant>> values;
    };
    void save(ReportComponent& component);

    Report& m_report;
    std::vector<Dictionary::Variable> m_variables;
    std::vector<Saved> m_components;
};

} // namespace ordexa::engine
