/*
 * Copies a report's variables and the writable properties of its pages, bands and objects, and
 * later writes back those that differ. The constructor visits a page before its objects, then its
 * bands with theirs, and restore follows that same order. The copies refer to components by plain
 * pointer, so the components must outlive the snapshot.
 */
#include "engine/builder/buildsnapshot.h"

namespace ordexa::engine {

BuildSnapshot::BuildSnapshot(Report& report)
    : m_report(report), m_variables(report.dictionary().variables()) {
    for (const auto& page : report.pages()) {
        save(*page);
        for (const auto& object : page->objects())
            save(*object);
        for (const auto& band : page->bands()) {
            save(*band);
            for (const auto& object : band->objects())
                save(*object);
        }
    }
}

void BuildSnapshot::save(ReportComponent& component) {
    Saved saved{&component, component.name(), {}};
    for (const ReportComponent::PropertyDef& def : component.propertyDefs())
        if (!def.readOnly && !component.keepsBuildChanges(def.name))
            saved.values.emplace_back(def.name, component.property(def.name));
    m_components.push_back(std::move(saved));
}

void BuildSnapshot::restore() {
    Dictionary& dictionary = m_report.dictionary();
    // Clearing first removes variables that were added since the snapshot; the loop then adds the
    // saved ones in their old order.
    dictionary.clearVariables();
    for (const Dictionary::Variable& variable : m_variables)
        dictionary.Set(variable.name, variable.expression);
    for (const Saved& saved : m_components) {
        if (saved.component->name() != saved.name)
            saved.component->setName(saved.name);
        for (const auto& [name, value] : saved.values) {
            // Setting a property can set off a reaction in its component, so a value that did not
            // change is not written again.
            if (saved.component->property(name) == value)
                continue;
            try {
                saved.component->setProperty(name, value, true);
            } catch (const Exception&) {
                // The value is back; the component's reaction to it failed (a data object that
                // cannot reopen, say), which shows again where the component is used.
            }
        }
    }
}

} // namespace ordexa::engine
