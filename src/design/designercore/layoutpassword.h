#pragma once

#include <QString>

namespace ordexa::engine {
class Report;
}

namespace ordexa::designer {

// The questions of the layout password check: the access-code dialog and the refusal box.
class AccessCodeQuestions {
public:
    virtual ~AccessCodeQuestions() = default;
    // Shows the access-code dialog with its two lines and returns what was typed, however the
    // dialog was closed.
    virtual QString askAccessCode(const QString& line1, const QString& line2) = 0;
    // The error box "Toegangskode is ongeldig" with one Cancel button.
    virtual void accessCodeRefused() = 0;
};

// A layout with a "Password" variable (any letter case) opens only for the one who types its
// value exactly as the dictionary shows it (a quoted text: its content); a layout without one
// always opens.
bool LayoutPasswordCheck(const engine::Report& report, AccessCodeQuestions& questions);

} // namespace ordexa::designer
