#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

namespace ordexa::engine {

// The paper sizes the page setup dialogs offer, in points as the sheet stands upright.
struct PaperSize {
    QString name;
    QSizeF size;
};

const QList<PaperSize>& standardPaperSizes();
// The standard paper of that size (within a point), or nullptr.
const PaperSize* findPaperSize(QSizeF upright);

} // namespace ordexa::engine
