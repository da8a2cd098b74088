#pragma once

#include "design/designercore/canvaslayout.h"
#include "design/designercore/datadictionary.h"

namespace ordexa::designer {

class LayoutDocument;

// What a data item dropped on a report page at a canvas point makes, as one undo step:
// - a data set: a data band over it (master data, or detail and sub-detail data when the page
//   already has the levels above);
// - anything else onto a memo: the item's text appended to the memo's text;
// - anything else onto a band: a new memo showing it ([_Orders."Total"]), its top left at the
//   point on the grid, as wide as a field of that kind and size needs.
// Gives what to select; an Exception when nothing there can take it.
QList<engine::ReportComponent*> dropDataItem(LayoutDocument& document, const CanvasLayout& layout,
                                             QPointF point, const DataItem& item, double grid);

// The width in points of a memo that shows a field, in the memo's usual 10-point font.
double fieldMemoWidth(const data::FieldDef& field);

} // namespace ordexa::designer
