#pragma once

#include "engine/model/reportobject.h"

namespace ordexa::engine {

// A barcode drawn as vector bars: Code 128, Code 39, EAN-13, EAN-8, UPC-A, Interleaved 2 of 5,
// Codabar, QR, DataMatrix or PDF417. The data is the object's text with its [expressions]
// filled in; a value the symbology refuses leaves an empty frame and a line in the report's
// error list.
class BarcodeObject : public ReportObject {
public:
    BarcodeObject();
    QString className() const override { return QStringLiteral("BarCode"); }
    PreparedContent prepare(RenderContext& context) const override;
    QStringList memoTexts() const override { return {text(QStringLiteral("Text"))}; }

    // The names the Symbology property accepts.
    static QStringList symbologies();
};

} // namespace ordexa::engine
