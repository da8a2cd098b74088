/*
 * Maps an executable's file name to a run mode, and a run mode to its store name. The whole name
 * counts: "/opt/Lumexa.exe" gives Pdf, "lumexa.bin" gives Forms.
 */
#include "app/core/runmode.h"

#include <QFileInfo>

namespace ordexa::app {

render::RunMode runModeForExecutable(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName().toUpper();
    return name == u"LUMEXA" || name == u"LUMEXA.EXE" ? render::RunMode::Pdf : render::RunMode::Forms;
}

QString storeNameFor(render::RunMode mode) {
    return mode == render::RunMode::Pdf ? QStringLiteral("Lumexa") : QStringLiteral("Ordexa");
}

} // namespace ordexa::app
