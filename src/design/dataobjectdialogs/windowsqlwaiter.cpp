#include "design/dataobjectdialogs/windowsqlwaiter.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

namespace ordexa::dataobjects {

namespace {
// Most calls are back before a box would be seen; they show none.
constexpr std::chrono::milliseconds kUnseen{150};
constexpr int kPollMilliseconds = 20;
} // namespace

bool WindowSqlWaiter::wait(const SqlCall& call) {
    if (call.waitFor(kUnseen))
        return true;
    QWidget* window = m_window ? m_window : QApplication::activeWindow();
    QProgressDialog busy(call.description(), QStringLiteral("Cancel"), 0, 0, window);
    busy.setObjectName(QStringLiteral("DatabaseBusy"));
    busy.setWindowTitle(QStringLiteral("Database"));
    busy.setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    busy.setMinimumDuration(0);
    busy.setAutoClose(false);
    busy.setAutoReset(false);
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(kPollMilliseconds);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (call.isDone() || call.expired())
            loop.quit();
    });
    QObject::connect(&busy, &QProgressDialog::canceled, &loop, &QEventLoop::quit);
    // The hourglass of the window that waits is not meant for its Cancel.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    busy.show();
    poll.start();
    loop.exec();
    QApplication::restoreOverrideCursor();
    return call.isDone() || !busy.wasCanceled();
}

} // namespace ordexa::dataobjects
