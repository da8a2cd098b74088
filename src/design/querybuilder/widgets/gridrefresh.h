#pragma once

#include <QObject>
#include <QTimer>

namespace ordexa::querybuilder {

// Calls `refresh` once the current event is handled, however often asked before: a grid that
// changes the design from inside its own editing refreshes after the edit has closed.
template <typename Refresh> void queueRefresh(QObject* grid, bool& queued, Refresh refresh) {
    if (queued)
        return;
    queued = true;
    QTimer::singleShot(0, grid, [&queued, refresh] {
        queued = false;
        refresh();
    });
}

} // namespace ordexa::querybuilder
