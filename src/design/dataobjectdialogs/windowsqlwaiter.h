#pragma once

#include "runtime/dataobjects/sqlcall.h"

class QWidget;

namespace ordexa::dataobjects {

// Keeps a window's events going while its database work runs on the connection's thread: after
// a moment a busy box over the window says what is being waited for and offers Cancel.
class WindowSqlWaiter : public SqlWaiter {
public:
    // Without a window the box goes over the window that is active when the wait begins.
    explicit WindowSqlWaiter(QWidget* window = nullptr) : m_window(window) {}

    bool wait(const SqlCall& call) override;

private:
    QWidget* m_window;
};

} // namespace ordexa::dataobjects
