#pragma once

#include "config/fontvalue.h"

#include <QColor>
#include <QFont>

namespace ordexa {

// Makes the Qt widgets the dialogs use known to the settings saver under their control classes
// (a line edit is a "TEDIT", a check box a "TCHECKBOX", ...). Call once before the first Load.
void registerWidgetBindings();

FontValue toFontValue(const QFont& font, const QColor& color);
QFont toQFont(const FontValue& value, QFont base = QFont());
QColor fromColorValue(int color);
int toColorValue(const QColor& color);

} // namespace ordexa
