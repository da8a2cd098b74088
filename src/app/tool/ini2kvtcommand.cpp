/*
 * Hands the one job file named in the arguments to the INI conversion and prints the name that
 * comes back.
 */
#include "app/tool/command.h"
#include "app/tool/jobfileargument.h"
#include "render/iniconversion.h"

#include <cstdio>

namespace ordexa::tool {

namespace {

int runIni2Kvt(const QStringList& args) {
    // The argument is evaluated first, so the store's code pages are in force when the conversion
    // starts.
    std::printf("%s\n", qPrintable(render::ConvertIniJob(takeJobFileArgument(args).fileName)));
    return 0;
}

const bool registered = registerCommand(
    jobFileCommand(QStringLiteral("ini2kvt"),
                   QStringLiteral("Converts an INI job into a .kvt job beside it, as the import scan does."),
                   QStringLiteral("the .ini job"), runIni2Kvt));

} // namespace

} // namespace ordexa::tool
