/*
 * Registers and runs the "render" command, which lays out one layout and writes it as a PDF file
 * or as PNG pictures. The options are taken out of the argument list first; then the report is
 * loaded and given its data files, job and variables, and only after that is it prepared. The PDF
 * branch hands pages to a writer while the layout is still being prepared, whereas the PNG branch
 * prepares the whole report before it exports. Problems the report collected go to standard error,
 * the page count to standard output.
 */
#include "app/tool/command.h"
#include "app/tool/layoutarguments.h"
#include "data/recordsetreader.h"
#include "engine/model/report.h"
#include "engine/output/backgroundpagesink.h"
#include "engine/output/pdfexport.h"
#include "engine/output/pngexport.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace ordexa::tool {

namespace {

int runRender(QStringList args) {
    const QString job = takeOption(args, QStringLiteral("--job"), QString());
    const QStringList dataFiles = takeRepeated(args, QStringLiteral("--data"));
    const QStringList variables = takeRepeated(args, QStringLiteral("--var"));
    const QString pdf = takeOption(args, QStringLiteral("--pdf"), QString());
    const QString png = takeOption(args, QStringLiteral("--png"), QString());
    const QString dpi = takeOption(args, QStringLiteral("--dpi"), QStringLiteral("150"));
    const QString quality = takeOption(args, QStringLiteral("--jpeg-quality"), QStringLiteral("90"));
    const bool bmp = args.removeAll(QStringLiteral("--bmp")) > 0;
    const bool archival = args.removeAll(QStringLiteral("--pdfa")) > 0;
    // With the options taken out, just the layout's path may be left: an argument nobody took
    // makes the size 2 and is refused. The two isEmpty() results are equal when both outputs are
    // given or neither is, so exactly one of --pdf and --png gets through.
    if (args.size() != 1 || pdf.isEmpty() == png.isEmpty())
        throw UsageError();

    engine::Report report;
    if (!report.LoadFromFile(args.first()))
        throw EFOpenError(QStringLiteral("Layout %1 not found").arg(args.first()));
    addDataFiles(report, dataFiles);
    // The job file as a job hands it to its layout, which reads it through "DataSource".
    if (!job.isEmpty()) {
        if (!QFileInfo(job).isFile())
            throw EFOpenError(QStringLiteral("Job file %1 not found").arg(job));
        // Dictionary values are expressions, so the path goes in as quoted text. It is made
        // absolute so that it does not depend on the working directory.
        report.dictionary().Set(QStringLiteral("DataSource"),
                                engine::Dictionary::quoted(QFileInfo(job).absoluteFilePath()));
    }
    // Runs after DataSource is set from the job, so a --var with that name replaces it.
    for (const QString& assignment : variables) {
        const auto [name, expression] = splitAssignment(assignment);
        report.dictionary().Set(name, expression);
    }
    int pages = 0;
    if (!pdf.isEmpty()) {
        engine::PdfOptions options;
        options.creator = QStringLiteral("Ordexa");
        options.title = report.Title();
        options.imageFormat =
            bmp ? engine::PdfOptions::ImageFormat::Bmp : engine::PdfOptions::ImageFormat::Jpeg;
        options.archival = archival;
        bool ok = false;
        // Text that is not a number leaves ok false; 1 and 100 pass, 0 and 101 are refused. The
        // check comes before the writer is made, and applies with --bmp as well.
        options.jpegQuality = quality.toInt(&ok);
        if (!ok || options.jpegQuality < 1 || options.jpegQuality > 100)
            throw UsageError();
        // Each page is written as soon as it is laid out, so a long list never sits in memory, and
        // on a thread of its own, while the next pages are laid out.
        engine::PdfWriter writer(pdf, options);
        // Declared after the writer it refers to, so it is destroyed first when PrepareReport
        // throws.
        engine::BackgroundPageSink background(writer);
        report.PrepareReport(background);
        // The background sink has to finish before the writer does, so that the last pages have
        // reached the writer when it completes the file. The page count is read after both.
        background.finish();
        writer.finish();
        pages = writer.pageCount();
    } else {
        report.PrepareReport();
        QDir().mkpath(png);
        engine::exportPng(report.prepared(), png, dpi.toDouble());
        pages = report.PreparedPageCount();
    }
    for (const QString& problem : report.errors())
        std::fprintf(stderr, "warning: %s\n", qPrintable(problem));
    std::printf("%d pages\n", pages);
    return 0;
}

// The initialiser of this constant does the registration at program start, so no other code has to
// name runRender.
const bool registered = registerCommand(
    {QStringLiteral("render"),
     QStringLiteral("render LAYOUT [--job FILE.kvx] [--data NAME=FILE ...] [--var NAME=EXPR ...] "
                    "(--pdf OUT.pdf [--jpeg-quality Q | --bmp] [--pdfa] | --png DIR [--dpi N])"),
     runRender,
     QStringLiteral("Prepares a layout and writes it as a PDF file or as one PNG picture per page."),
     QStringLiteral("  LAYOUT            the .kvf layout\n"
                    "  --job FILE.kvx    the job whose data the layout shows: its variable\n"
                    "                    DataSource names the file, as when a job runs\n"
                    "  --data NAME=FILE  adds the recordset in FILE as the data set NAME\n"
                    "  --var NAME=EXPR   sets the layout variable NAME to the expression EXPR\n"
                    "                    (a text in single quotes: --var \"Titel='Maart'\"); it\n"
                    "                    wins over --job\n"
                    "  --pdf OUT.pdf     writes the PDF file\n"
                    "  --jpeg-quality Q  pictures in the PDF as JPEG of quality Q, 1 to 100 (90)\n"
                    "  --bmp             pictures in the PDF without loss instead\n"
                    "  --pdfa            the PDF as PDF/A-2b, for archives\n"
                    "  --png DIR         writes page-1.png, page-2.png, ... into DIR\n"
                    "  --dpi N           the pictures' resolution (150)")});

} // namespace

} // namespace ordexa::tool
