#pragma once

#include <QList>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStringList>

// What outside readers make of a PDF the engine wrote: its words with their boxes (pdftotext),
// and whether qpdf, pdffonts and mutool find fault with it.
namespace fixture {

struct ToolRun {
    int status = -1;
    QString output;
    QString errors;
};

inline ToolRun runReader(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    ToolRun run;
    if (!process.waitForFinished(60000))
        return run;
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

struct PdfWord {
    int page = 0;
    QRectF box;
    QString text;
};

// Every word pdftotext finds, page by page, with its box in points (origin top left).
inline QList<PdfWord> pdfWords(const QString& pdf) {
    QList<PdfWord> words;
    static const QRegularExpression tag("<page |<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" "
                                        "xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>");
    int page = 0;
    for (const QRegularExpressionMatch& m :
         tag.globalMatch(runReader("pdftotext", {"-bbox", pdf, "-"}).output)) {
        if (m.captured(5).isNull() && m.captured(1).isNull()) {
            ++page;
            continue;
        }
        words.append({page,
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

// What the readers say is wrong with the file: qpdf's check of its structure and streams, fonts
// not embedded as subsets with a Unicode map, mutool's complaints while drawing every page.
// Empty when nothing is.
inline QString pdfFaults(const QString& pdf) {
    QStringList faults;
    const ToolRun check = runReader("qpdf", {"--check", pdf});
    if (check.status != 0 || !check.errors.isEmpty())
        faults << "qpdf: " + check.output + check.errors;
    const ToolRun fonts = runReader("pdffonts", {pdf});
    if (fonts.status != 0)
        faults << "pdffonts: " + fonts.errors;
    for (const QString& line : fonts.output.split('\n', Qt::SkipEmptyParts).mid(2)) {
        // name type... emb sub uni object ID
        const QStringList columns = line.split(' ', Qt::SkipEmptyParts);
        if (columns.size() < 7 || columns.at(columns.size() - 5) != "yes" ||
            columns.at(columns.size() - 4) != "yes" || columns.at(columns.size() - 3) != "yes")
            faults << "font not an embedded subset with a Unicode map: " + line;
    }
    const ToolRun draw = runReader("mutool", {"draw", "-q", "-F", "stext", "-o", "/dev/null", pdf});
    // Debian's mutool is built without colour management and says so on every run.
    QStringList complaints = draw.errors.split('\n', Qt::SkipEmptyParts);
    complaints.removeAll("warning: ICC support is not available");
    if (draw.status != 0 || !complaints.isEmpty())
        faults << "mutool: " + complaints.join('\n');
    return faults.join('\n');
}

} // namespace fixture
