/*
 * Enters the engine's additional object kinds, from barcode to OLE object, in the object class
 * registry, and then has the dialog controls registered as well. Layout code can then create them
 * by class name through createObject().
 */
#include "engine/objects/engineaddins.h"

#include "engine/objects/barcodeobject.h"
#include "engine/objects/chartobject.h"
#include "engine/objects/checkboxobject.h"
#include "engine/objects/dialogcontrols.h"
#include "engine/objects/oleobject.h"
#include "engine/objects/palettepictures.h"
#include "engine/objects/richtextobject.h"
#include "engine/objects/roundrectobject.h"

namespace ordexa::engine {

void registerEngineAddIns() {
    // The strings are, in order, the class name, the base for names of new objects, the palette
    // picture and the hint. The class name here is the same text that BarcodeObject::className()
    // returns; keep the two equal when changing either. The placement is left out in these
    // entries, so it stays at its default, ObjectPlacement::Band.
    registerObjectClass({QStringLiteral("BarCode"), QStringLiteral("BarCode"),
                         palettePicture(QStringLiteral("BarCode")),
                         QStringLiteral("Barcode (Code 128, EAN, QR, ...)"),
                         [] { return std::make_unique<BarcodeObject>(); }});
    registerObjectClass({QStringLiteral("RichText"), QStringLiteral("RichText"),
                         palettePicture(QStringLiteral("RichText")),
                         QStringLiteral("Formatted text with [expressions]"),
                         [] { return std::make_unique<RichTextObject>(); }});
    registerObjectClass({QStringLiteral("CheckBox"), QStringLiteral("CheckBox"),
                         palettePicture(QStringLiteral("CheckBox")), QStringLiteral("Check box"),
                         [] { return std::make_unique<CheckBoxObject>(); }});
    registerObjectClass({QStringLiteral("RoundRect"), QStringLiteral("RoundRect"),
                         palettePicture(QStringLiteral("RoundRect")),
                         QStringLiteral("Rounded rectangle with shadow"),
                         [] { return std::make_unique<RoundRectObject>(); }});
    registerObjectClass({QStringLiteral("Chart"), QStringLiteral("Chart"),
                         palettePicture(QStringLiteral("Chart")), QStringLiteral("Bar, line or pie chart"),
                         [] { return std::make_unique<ChartObject>(); }});
    registerObjectClass({QStringLiteral("OLE"), QStringLiteral("OLE"), palettePicture(QStringLiteral("OLE")),
                         QStringLiteral("OLE object of a Windows layout: prints its stored picture"),
                         [] { return std::make_unique<OleObject>(); }});
    registerDialogControlClasses();
}

} // namespace ordexa::engine
