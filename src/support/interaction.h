#pragma once

#include "support/exceptions.h"

namespace ordexa {

// Everything the core asks of or shows to a person goes through here, so the handlers run
// unchanged behind windows, in the headless service and in tests (which answer it themselves).
class Interaction {
public:
    virtual ~Interaction() = default;
    // The application's standard error display: the failure's message, acknowledged with OK.
    virtual void showException(const Exception& error) = 0;
    // A plain message acknowledged with OK (a layout's ShowMessage, for instance).
    virtual void showMessage(const QString& text) = 0;
    // An error box of the part that failed, in its own words, acknowledged with OK.
    virtual void showError(const QString& text) = 0;
};

// The process-wide interaction; until one is installed, errors go to standard error.
Interaction& interaction();
// Installs `replacement` (not owned); nullptr restores the standard-error one.
void setInteraction(Interaction* replacement);

} // namespace ordexa
