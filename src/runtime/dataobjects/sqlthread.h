#pragma once

#include "runtime/dataobjects/sqlcall.h"

#include <functional>
#include <memory>

namespace ordexa::dataobjects {

// The thread one connection's database work runs on, in the order it was posted. Qt's
// connections belong to the thread that opened them, so a connection lives and ends there. A
// caller that stops waiting (its time is up, Cancel) retires the thread and goes on: the thread
// ends by itself once the work it is stuck in comes back. A program that ends waits a while for
// such threads, which still use Qt's connections.
class SqlThread {
public:
    SqlThread();
    // Retires the thread without last work.
    ~SqlThread();
    SqlThread(const SqlThread&) = delete;
    SqlThread& operator=(const SqlThread&) = delete;

    // Runs `work` after what was posted before; `call` learns when it is done and how it ended.
    void post(std::function<void()> work, std::shared_ptr<SqlCall> call);
    // After everything posted, `last` runs and the thread ends; nothing can be posted any more.
    // The call that tells when `last` is done.
    std::shared_ptr<SqlCall> retire(std::function<void()> last);

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue;
};

} // namespace ordexa::dataobjects
