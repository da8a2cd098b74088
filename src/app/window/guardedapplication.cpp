/*
 * Catches exceptions where Qt delivers events, shows them through the interaction object and
 * reports the event as not handled.
 */
#include "app/window/guardedapplication.h"

#include "support/interaction.h"

namespace ordexa::app {

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& error) {
        // An error already marked as shown is not shown a second time.
        if (!error.shown())
            interaction().showException(error);
    } catch (const std::exception& error) {
        interaction().showException(Exception(QString::fromLocal8Bit(error.what())));
    }
    return false;
}

} // namespace ordexa::app
