/*
 * Converts one KVC job through the render library and prints the name of the resulting file.
 */
#include "app/tool/command.h"
#include "app/tool/jobfileargument.h"
#include "config/setupvalues.h"
#include "render/kvcconversion.h"

#include <cstdio>

namespace ordexa::tool {

namespace {

int runKvc2Kvx(const QStringList& args) {
    const JobFileArgument job = takeJobFileArgument(args);
    // The OEM setting is read from the same store whose code pages takeJobFileArgument() has just
    // applied, so both describe the same program's jobs.
    const QString kvxFileName = render::ConvertKvcJob(job.fileName, loadSetupValues(job.storeName).kvcIsOem);
    std::printf("%s\n", qPrintable(kvxFileName));
    return 0;
}

const bool registered = registerCommand(
    jobFileCommand(QStringLiteral("kvc2kvx"),
                   QStringLiteral("Converts a KVC job into a .kvx job in place, as the import scan does."),
                   QStringLiteral("the .kvc job"), runKvc2Kvx));

} // namespace

} // namespace ordexa::tool
