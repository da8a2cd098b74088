/*
 * Offers a fixed table of upright sheet sizes and finds the entry that matches a given size.
 */
#include "engine/model/papersizes.h"

#include <cmath>

namespace ordexa::engine {

const QList<PaperSize>& standardPaperSizes() {
    static const QList<PaperSize> papers{
        {QStringLiteral("A3"), {841.89, 1190.55}}, {QStringLiteral("A4"), {595.28, 841.89}},
        {QStringLiteral("A5"), {419.53, 595.28}},  {QStringLiteral("Letter"), {612, 792}},
        {QStringLiteral("Legal"), {612, 1008}},
    };
    return papers;
}

// Both sides must differ by less than one point: 595 x 842 finds A4, but the same sheet on its
// side, 842 x 595, finds nothing.
const PaperSize* findPaperSize(QSizeF upright) {
    for (const PaperSize& paper : standardPaperSizes())
        if (std::abs(paper.size.width() - upright.width()) < 1 &&
            std::abs(paper.size.height() - upright.height()) < 1)
            return &paper;
    return nullptr;
}

} // namespace ordexa::engine
