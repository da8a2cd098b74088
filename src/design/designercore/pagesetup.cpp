/*
 * Carries page settings between a report page and a PageSetup value. Reading takes them from the
 * page, while the way back only builds a list of changes and leaves the page as it is;
 * LayoutDocument::setProperties takes such a list as one undo step.
 */
#include "design/designercore/pagesetup.h"

namespace ordexa::designer {

namespace {
const QString kLandscape = QStringLiteral("Landscape");
}

PageSetup pageSetupOf(const engine::ReportPage& page) {
    // Any orientation text other than "Landscape", in whatever letter case, counts as upright.
    return {
        QSizeF(page.property(QStringLiteral("PaperWidth")).toDouble(),
               page.property(QStringLiteral("PaperHeight")).toDouble()),
        page.property(QStringLiteral("Orientation")).toString().compare(kLandscape, Qt::CaseInsensitive) == 0,
        page.margins(), page.columns(), page.columnGap()};
}

QList<PropertyChange> pageSetupChanges(engine::ReportPage& page, const PageSetup& setup) {
    // Unchanged values are listed too; comparing the setup with pageSetupOf shows beforehand
    // whether anything differs.
    return {
        {&page, QStringLiteral("PaperWidth"), setup.paper.width()},
        {&page, QStringLiteral("PaperHeight"), setup.paper.height()},
        {&page, QStringLiteral("Orientation"), setup.landscape ? kLandscape : QStringLiteral("Portrait")},
        {&page, QStringLiteral("MarginLeft"), setup.margins.left()},
        {&page, QStringLiteral("MarginTop"), setup.margins.top()},
        {&page, QStringLiteral("MarginRight"), setup.margins.right()},
        {&page, QStringLiteral("MarginBottom"), setup.margins.bottom()},
        {&page, QStringLiteral("Columns"), setup.columns},
        {&page, QStringLiteral("ColumnGap"), setup.columnGap},
    };
}

} // namespace ordexa::designer
