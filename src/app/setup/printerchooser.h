#pragma once

#include <QStringList>

class QWidget;

namespace ordexa {

// Asks which printer to use, starting at `current` (-1: none marked). The chosen position in
// `names`, or -1 when the user cancels.
int choosePrinter(QWidget* parent, const QStringList& names, int current);

} // namespace ordexa
