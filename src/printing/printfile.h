#pragma once

#include "engine/output/pagesink.h"

#include <QList>
#include <QString>

namespace ordexa::printing {

// The document a print job sends: one PDF named by the job's title, pictures stored losslessly.
// EFCreateError when the file cannot be written; nothing is left behind then.

// The report's pages that `pages` names (0-based, in that order, repeats kept).
void writePrintFile(const engine::PreparedReport& report, const QList<int>& pages, const QString& title,
                    const QString& fileName);
// The pages as `produce` lays them out: they are written on a thread of their own while the next
// ones are laid out, and only a few wait at any time, so a long job takes the memory of a few
// pages and both cores. What `produce` throws leaves no file.
void writePrintFile(const engine::PageProducer& produce, const QString& title, const QString& fileName);

} // namespace ordexa::printing
