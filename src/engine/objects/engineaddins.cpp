#include "engine/objects/engineaddins.h"

#include "engine/objects/barcodeobject.h"
#include "engine/objects/chartobject.h"
#include "engine/objects/checkboxobject.h"
#include "engine/objects/dialogcontrols.h"
#include "engine/objects/richtextobject.h"
#include "engine/objects/roundrectobject.h"

namespace ordexa::engine {

void registerEngineAddIns() {
    registerObjectClass({QStringLiteral("BarCode"), QStringLiteral("BarCode"), QString(),
                         QStringLiteral("Barcode (Code 128, EAN, QR, ...)"),
                         [] { return std::make_unique<BarcodeObject>(); }});
    registerObjectClass({QStringLiteral("RichText"), QStringLiteral("RichText"), QString(),
                         QStringLiteral("Formatted text with [expressions]"),
                         [] { return std::make_unique<RichTextObject>(); }});
    registerObjectClass({QStringLiteral("CheckBox"), QStringLiteral("CheckBox"), QString(),
                         QStringLiteral("Check box"), [] { return std::make_unique<CheckBoxObject>(); }});
    registerObjectClass({QStringLiteral("RoundRect"), QStringLiteral("RoundRect"), QString(),
                         QStringLiteral("Rounded rectangle with shadow"),
                         [] { return std::make_unique<RoundRectObject>(); }});
    registerObjectClass({QStringLiteral("Chart"), QStringLiteral("Chart"), QString(),
                         QStringLiteral("Bar, line or pie chart"),
                         [] { return std::make_unique<ChartObject>(); }});
    registerDialogControlClasses();
}

} // namespace ordexa::engine
