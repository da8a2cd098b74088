#pragma once

#include "engine/model/report.h"

namespace ordexa::dataobjects {

// A data object named as the layout names it: a plain name, or the page's name, a point and
// the object's name. nullptr when there is none of that class.
template <typename T> T* findDataObject(const engine::Report& report, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return nullptr;
    const qsizetype point = trimmed.indexOf(u'.');
    if (point < 0)
        return dynamic_cast<T*>(report.findComponent(trimmed));
    const engine::ReportPage* page = report.findPage(trimmed.left(point));
    if (!page)
        return nullptr;
    const QString objectName = trimmed.mid(point + 1);
    for (const auto& object : page->objects())
        if (object->name().compare(objectName, Qt::CaseInsensitive) == 0)
            return dynamic_cast<T*>(object.get());
    return nullptr;
}

} // namespace ordexa::dataobjects
