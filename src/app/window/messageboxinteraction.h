#pragma once

#include "support/interaction.h"

namespace ordexa::app {

// The program's standard error display: a message box over the active window.
class MessageBoxInteraction : public Interaction {
public:
    void showException(const Exception& error) override;
    void showMessage(const QString& text) override;
    void showError(const QString& text) override;
};

} // namespace ordexa::app
