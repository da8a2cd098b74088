#pragma once

#include "engine/model/report.h"

#include <QList>
#include <optional>

namespace ordexa::designer {

// What holds an object: a band of a report page, or a dialog page itself.
struct ObjectHolder {
    engine::ReportPage* page = nullptr;
    engine::Band* band = nullptr; // nullptr for the objects of a dialog page

    const std::vector<std::unique_ptr<engine::ReportObject>>& objects() const;
    engine::ReportObject* insert(size_t index, std::unique_ptr<engine::ReportObject> object) const;
    std::unique_ptr<engine::ReportObject> take(const engine::ReportObject* object) const;
    int indexOf(const engine::ReportObject* object) const; // -1 when not here
    bool operator==(const ObjectHolder&) const = default;
};

std::optional<ObjectHolder> holderOf(const engine::Report& report, const engine::ReportObject* object);
// The page a component belongs to (a page is its own); nullptr when it is not in the layout.
engine::ReportPage* pageOf(const engine::Report& report, const engine::ReportComponent* component);
bool isInLayout(const engine::Report& report, const engine::ReportComponent* component);
// A page and everything on it, in the layout's order: the page, then each band followed by its
// objects (dialog pages: the objects).
QList<engine::ReportComponent*> componentsOf(const engine::ReportPage& page);
// Every object of a page, bands in order.
QList<engine::ReportObject*> objectsOf(const engine::ReportPage& page);

} // namespace ordexa::designer
