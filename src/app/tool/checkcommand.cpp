/*
 * Adds the sub-command that checks a layout and prints what it finds. The options are taken out of
 * the arguments first, then the layout is loaded, the recordsets are added to it, and the findings
 * go to standard output line by line. Only findings of severity Error decide the exit status.
 */
#include "app/tool/command.h"
#include "app/tool/layoutarguments.h"
#include "design/designercore/layoutcheck.h"
#include "engine/model/report.h"

#include <QFileInfo>
#include <cstdio>

namespace ordexa::tool {

namespace {

int runCheck(QStringList args) {
    const QString job = takeOption(args, QStringLiteral("--job"), QString());
    const QStringList dataFiles = takeRepeated(args, QStringLiteral("--data"));
    // Both options are gone from args by now, so just the layout may be left. A misspelt option
    // counts as an extra argument and ends as wrong use.
    if (args.size() != 1)
        throw UsageError();
    engine::Report report;
    if (!report.LoadFromFile(args.first()))
        throw EFOpenError(QStringLiteral("Layout %1 not found").arg(args.first()));
    if (!job.isEmpty() && !QFileInfo(job).isFile())
        throw EFOpenError(QStringLiteral("Job file %1 not found").arg(job));
    // The data sets have to be in the report before checkLayout() runs, which judges the names
    // against it.
    addDataFiles(report, dataFiles);
    int errors = 0;
    for (const designer::LayoutFinding& finding : designer::checkLayout(report, job)) {
        std::printf("%s\n", qPrintable(finding.text()));
        if (finding.severity == designer::LayoutFinding::Severity::Error)
            ++errors;
    }
    // The count goes to standard error, which keeps standard output to the findings. Two errors
    // among five findings print five lines and return kFailed; without errors the result is kDone.
    if (errors > 0) {
        std::fprintf(stderr, "%d error(s)\n", errors);
        return kFailed;
    }
    return kDone;
}

const bool registered = registerCommand(
    {QStringLiteral("check"), QStringLiteral("check LAYOUT [--job FILE.kvx] [--data NAME=FILE ...]"),
     runCheck,
     QStringLiteral("Checks a layout without printing it: objects out of their band or off the page, "
                    "texts over each other, unknown data sets and fields, expressions and scripts that "
                    "do not parse, query parameters without a value, fonts that are not installed. Exit "
                    "status 1 when it finds an error."),
     QStringLiteral("  LAYOUT            the .kvf layout\n"
                    "  --job FILE.kvx    a job whose fields the layout's file objects read, so that\n"
                    "                    the fields the layout names are checked\n"
                    "  --data NAME=FILE  adds the recordset in FILE as the data set NAME")});

} // namespace

} // namespace ordexa::tool
