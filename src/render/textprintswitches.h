#pragma once

#include "config/setupvalues.h"

namespace ordexa::render {

// The check marks of the tray menu that steer text jobs ("2 paginas per blad", "Dubbelzijdig
// Verticaal", "Dubbelzijdig Horizontaal"). The main window owns them; text printing only reads
// them, so it runs without a window too.
class TextPrintSwitches {
public:
    virtual ~TextPrintSwitches() = default;
    virtual bool twoPagesPerSheet() const = 0;
    virtual bool duplexVertical() const = 0;
    virtual bool duplexHorizontal() const = 0;
};

// Switches fixed by the caller, for the command line and the tests.
class FixedTextPrintSwitches : public TextPrintSwitches {
public:
    FixedTextPrintSwitches(bool twoPages, bool vertical, bool horizontal)
        : m_twoPages(twoPages), m_vertical(vertical), m_horizontal(horizontal) {}

    bool twoPagesPerSheet() const override { return m_twoPages; }
    bool duplexVertical() const override { return m_vertical; }
    bool duplexHorizontal() const override { return m_horizontal; }

private:
    bool m_twoPages;
    bool m_vertical;
    bool m_horizontal;
};

// The switches as the settings set them at start-up: "2 Paginas per blad", and the item chosen
// in "Dubbelzijdig" (1 vertical, 2 horizontal, anything else one-sided).
inline FixedTextPrintSwitches initialTextPrintSwitches(const SetupValues& settings) {
    return {settings.twoPagesPerBlad, settings.duplexIndex == 1, settings.duplexIndex == 2};
}

// 3 (short edge) when horizontal is checked, else 2 (long edge) when vertical is, else 1 (one side).
inline int duplexCode(const TextPrintSwitches& switches) {
    if (switches.duplexHorizontal())
        return 3;
    return switches.duplexVertical() ? 2 : 1;
}

} // namespace ordexa::render
