/*
 * Carries objects over the clipboard as a small but complete layout file. Writing wraps clones in
 * a temporary report, so the originals stay with their owners; reading loads the bytes into
 * another temporary report and moves the objects out before it is destroyed.
 */
#include "design/designercore/clipboardform.h"

#include "engine/model/layoutfile.h"
#include "engine/model/report.h"

namespace ordexa::designer {

using namespace engine;

namespace {
const QString kSource = QStringLiteral("from the clipboard");
}

std::unique_ptr<ReportObject> cloneObject(const ReportObject& object) {
    auto copy = createObject(object.className());
    copy->setName(object.name());
    // Only properties that can be written and that the copy has are carried over.
    for (const auto& def : object.propertyDefs())
        if (!def.readOnly && copy->hasProperty(def.name))
            copy->setProperty(def.name, object.property(def.name), true);
    // The stored names are not properties, so they are repeated separately, in the source's order.
    for (const QString& name : object.storedOrder())
        copy->noteStored(name);
    return copy;
}

QByteArray clipboardForm(const QList<const ReportObject*>& objects) {
    Report holder;
    // The first object decides the kind of page for the whole list, so band and dialog objects
    // must not be mixed. An empty list, or a class that is not found, gives a report page.
    const bool dialog =
        !objects.isEmpty() && findObjectClass(objects.front()->className()) &&
        findObjectClass(objects.front()->className())->placement == ObjectPlacement::DialogPage;
    auto* page = holder.addPage(
        std::make_unique<ReportPage>(dialog ? ReportPage::Kind::Dialog : ReportPage::Kind::Report));
    page->setName(QStringLiteral("Clipboard"));
    Band* band = nullptr;
    if (!dialog) {
        band = page->addBand(std::make_unique<Band>(BandType::MasterData));
        band->setName(QStringLiteral("Clipboard"));
    }
    for (const ReportObject* object : objects)
        band ? band->addObject(cloneObject(*object)) : page->addObject(cloneObject(*object));
    return layoutfile::write(holder);
}

std::vector<std::unique_ptr<ReportObject>> objectsFromClipboard(const QByteArray& bytes) {
    Report holder;
    layoutfile::read(holder, bytes, kSource);
    std::vector<std::unique_ptr<ReportObject>> objects;
    for (const auto& page : holder.pages()) {
        // Taking the front object each time keeps the order and ends the loop when the list is
        // empty. A page's own objects come before those of its bands.
        while (!page->objects().empty())
            objects.push_back(page->takeObject(page->objects().front().get()));
        for (const auto& band : page->bands())
            while (!band->objects().empty())
                objects.push_back(band->takeObject(band->objects().front().get()));
    }
    if (objects.empty())
        throw ELayoutError(QStringLiteral("The layout %1 holds no objects").arg(kSource));
    return objects;
}

} // namespace ordexa::designer
