/*
 * Holds the one set of timeouts, created on first use.
 */
#include "support/databasetimeouts.h"

namespace ordexa {

DatabaseTimeouts& databaseTimeouts() {
    static DatabaseTimeouts timeouts;
    return timeouts;
}

} // namespace ordexa
