#pragma once

namespace ordexa::engine {

// Adds the object kinds beyond the standard ones to the object registry: barcode, rich text,
// check box, round rectangle, chart, OLE and the dialog-page controls.
void registerEngineAddIns();

} // namespace ordexa::engine
