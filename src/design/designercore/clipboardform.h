#pragma once

#include "engine/model/reportobject.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <vector>

namespace ordexa::designer {

// Objects on the clipboard, as a layout file: one page (a report page with one band for band
// objects, or a dialog page) holding them, so another designer window, or a text editor, can
// take them. The clipboard's own format name:
inline constexpr const char* kClipboardMimeType = "application/x-ordexa-layout";

QByteArray clipboardForm(const QList<const engine::ReportObject*>& objects);
// The objects of every page of the text, in order. ELayoutError with the reason when the text
// is no layout or holds no objects.
std::vector<std::unique_ptr<engine::ReportObject>> objectsFromClipboard(const QByteArray& bytes);

// A new object of the same class with the same name and properties.
std::unique_ptr<engine::ReportObject> cloneObject(const engine::ReportObject& object);

} // namespace ordexa::designer
