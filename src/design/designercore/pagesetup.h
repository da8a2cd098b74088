#pragma once

#include "design/designercore/layoutdocument.h"

#include <QMarginsF>
#include <QSizeF>

namespace ordexa::designer {

// A report page's paper, orientation, margins and columns, in points; the paper as the sheet
// stands upright.
struct PageSetup {
    QSizeF paper;
    bool landscape = false;
    QMarginsF margins;
    int columns = 1;
    double columnGap = 0;

    bool operator==(const PageSetup&) const = default;
};

PageSetup pageSetupOf(const engine::ReportPage& page);
// The property changes that give the page this setup.
QList<PropertyChange> pageSetupChanges(engine::ReportPage& page, const PageSetup& setup);

} // namespace ordexa::designer
