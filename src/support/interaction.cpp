/*
 * Gives the program one current place to show messages and errors, which is standard error until
 * setInteraction names another.
 */
#include "support/interaction.h"

#include <cstdio>

namespace ordexa {

namespace {
class StandardErrorInteraction : public Interaction {
public:
    void showException(const Exception& error) override {
        std::fprintf(stderr, "%s\n", error.message().toLocal8Bit().constData());
    }
    void showMessage(const QString& text) override {
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    void showError(const QString& text) override { showMessage(text); }
};

StandardErrorInteraction g_standardError;
Interaction* g_current = &g_standardError;
} // namespace

Interaction& interaction() {
    return *g_current;
}

// Only the pointer is kept, so the caller must keep the replacement alive while it is set. Null
// brings standard error back.
void setInteraction(Interaction* replacement) {
    g_current = replacement ? replacement : &g_standardError;
}

} // namespace ordexa
