#include "app/tool/command.h"
#include "app/tool/jobfileargument.h"
#include "config/setupvalues.h"
#include "render/kvcconversion.h"

#include <cstdio>

namespace ordexa::tool {

namespace {

int runKvc2Kvx(const QStringList& args) {
    const JobFileArgument job = takeJobFileArgument(args);
    const QString kvxFileName = render::ConvertKvcJob(job.fileName, loadSetupValues(job.storeName).kvcIsOem);
    std::printf("%s\n", qPrintable(kvxFileName));
    return 0;
}

const bool registered =
    registerCommand({QStringLiteral("kvc2kvx"), QStringLiteral("kvc2kvx [--store NAME] FILE"), runKvc2Kvx,
                     QStringLiteral("Converts a KVC job into a .kvx job in place, as the import scan does."),
                     QStringLiteral("  FILE          the .kvc job\n"
                                    "  --store NAME  the settings store to read \"Char. Set: OEM\" and the code "
                                    "pages from: Ordexa (the default) or Lumexa")});

} // namespace

} // namespace ordexa::tool
