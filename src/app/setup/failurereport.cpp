/*
 * Turns a thrown Exception into a message on screen and a false result; exceptions of unrelated
 * types still reach the caller.
 */
#include "app/setup/failurereport.h"

#include "support/exceptions.h"
#include "support/interaction.h"

namespace ordexa {

bool reportingFailures(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Exception& error) {
        interaction().showException(error);
        return false;
    }
}

} // namespace ordexa
