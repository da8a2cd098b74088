#pragma once

#include <QApplication>

namespace ordexa::app {

// The programs' application object. An error that a window's handler lets escape would end the
// program with all unsaved work (Qt does not carry exceptions through its event loop): here it is
// shown as any other failure, and the program goes on.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ordexa::app
