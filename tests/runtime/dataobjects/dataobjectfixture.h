/*
 * Sets up a report's dialog page in code and puts named, configured objects on it, so that a test
 * needs no layout file.
 */
#pragma once

#include "engine/model/report.h"

#include <QVariantMap>
#include <memory>

// Data objects put on a layout's dialog page in code.
namespace dofixture {

template <typename T>
T* addObject(ordexa::engine::ReportPage* page, const QString& name, const QVariantMap& properties = {}) {
    auto object = std::make_unique<T>();
    object->setName(name);
    for (auto it = properties.begin(); it != properties.end(); ++it)
        object->setProperty(it.key(), it.value());
    // The page owns the object from here; the caller gets a borrowed pointer, still typed as T.
    return static_cast<T*>(page->addObject(std::move(object)));
}

inline ordexa::engine::ReportPage* dialogPage(ordexa::engine::Report& report) {
    using ordexa::engine::ReportPage;
    auto* page = report.addPage(std::make_unique<ReportPage>(ReportPage::Kind::Dialog));
    page->setName("DialogPage1");
    return page;
}

} // namespace dofixture
