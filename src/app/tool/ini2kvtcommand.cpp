#include "app/tool/command.h"
#include "app/tool/jobfileargument.h"
#include "render/iniconversion.h"

#include <cstdio>

namespace ordexa::tool {

namespace {

int runIni2Kvt(const QStringList& args) {
    std::printf("%s\n", qPrintable(render::ConvertIniJob(takeJobFileArgument(args).fileName)));
    return 0;
}

const bool registered =
    registerCommand({QStringLiteral("ini2kvt"), QStringLiteral("ini2kvt [--store NAME] FILE"), runIni2Kvt,
                     QStringLiteral("Converts an INI job into a .kvt text job beside it, as the import scan "
                                    "does, and deletes it."),
                     QStringLiteral("  FILE          the .ini job\n"
                                    "  --store NAME  the settings store whose code pages apply: Ordexa (the "
                                    "default) or Lumexa")});

} // namespace

} // namespace ordexa::tool
