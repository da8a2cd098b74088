#pragma once

#include <QIcon>

namespace ordexa::app {

// The program's picture: the window icon, and in forms mode the tray icon.
QIcon programIcon();
// The tray picture of the PDF-making program.
QIcon pdfModeIcon();

} // namespace ordexa::app
