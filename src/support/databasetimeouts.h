#pragma once

namespace ordexa {

// How long the programs wait for a database, process-wide: the settings store's values, taken in
// by the service for each job, by the designer and by the command line. 0 waits without limit.
struct DatabaseTimeouts {
    int connectSeconds = 10;
    int statementSeconds = 60; // one statement with the reading of its rows
};

DatabaseTimeouts& databaseTimeouts();

} // namespace ordexa
