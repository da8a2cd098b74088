/*
 * Finds where an object or component sits in a report, and reads or changes the list that holds
 * it. The lookups walk from the report through its pages and their bands, so each one is a scan,
 * and they hand out plain pointers while the layout keeps ownership. ObjectHolder forwards a call
 * to its band when it has one and to its page otherwise, so callers can treat both kinds of holder
 * alike.
 */
#include "design/designercore/layoutnavigation.h"

#include "engine/model/ownedlist.h"

namespace ordexa::designer {

using namespace engine;

// Without a band the page pointer is dereferenced unchecked, so a default-constructed holder must
// be filled in before it is used.
const std::vector<std::unique_ptr<ReportObject>>& ObjectHolder::objects() const {
    return band ? band->objects() : page->objects();
}

ReportObject* ObjectHolder::insert(size_t index, std::unique_ptr<ReportObject> object) const {
    return band ? band->insertObject(index, std::move(object)) : page->insertObject(index, std::move(object));
}

// The caller owns the result: letting it go destroys the object, and keeping it allows a later
// insert.
std::unique_ptr<ReportObject> ObjectHolder::take(const ReportObject* object) const {
    return band ? band->takeObject(object) : page->takeObject(object);
}

int ObjectHolder::indexOf(const ReportObject* object) const {
    return indexOfOwned(objects(), object);
}

std::optional<ObjectHolder> holderOf(const Report& report, const ReportObject* object) {
    for (const auto& page : report.pages()) {
        if (indexOfOwned(page->objects(), object) >= 0)
            return ObjectHolder{page.get(), nullptr};
        for (const auto& band : page->bands())
            if (indexOfOwned(band->objects(), object) >= 0)
                return ObjectHolder{page.get(), band.get()};
    }
    return std::nullopt;
}

ReportPage* pageOf(const Report& report, const ReportComponent* component) {
    // The component is only compared by address, never dereferenced, so a pointer to one that has
    // left the layout can still be asked about.
    for (const auto& page : report.pages())
        if (componentsOf(*page).contains(component))
            return page.get();
    return nullptr;
}

bool isInLayout(const Report& report, const ReportComponent* component) {
    return pageOf(report, component) != nullptr;
}

QList<ReportComponent*> componentsOf(const ReportPage& page) {
    QList<ReportComponent*> components{const_cast<ReportPage*>(&page)};
    for (const auto& object : page.objects())
        components << object.get();
    for (const auto& band : page.bands()) {
        components << band.get();
        for (const auto& object : band->objects())
            components << object.get();
    }
    return components;
}

QList<ReportObject*> objectsOf(const ReportPage& page) {
    QList<ReportObject*> objects;
    for (const auto& object : page.objects())
        objects << object.get();
    for (const auto& band : page.bands())
        for (const auto& object : band->objects())
            objects << object.get();
    return objects;
}

} // namespace ordexa::designer
