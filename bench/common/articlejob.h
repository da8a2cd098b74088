#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct ChildRun;

// The grouped article list the engine benchmarks run: the example layout Artikelen and a job file
// of generated articles for it, about 250 bytes a row as business applications write them,
// in groups of 50.
QString articleLayout(); // the layout file in the source tree
// Writes the job file (in a temporary name first, renamed when complete); false on failure.
bool writeArticleJob(const QString& fileName, int rows);

// The same articles as plain text, a line each, under a heading per group: what a line printer's
// tools (enscript | ps2pdf) get to make the same list.
bool writeArticleText(const QString& fileName, int rows);

// The row counts the bench's arguments name, or the defaults when they name none.
QList<int> listSizes(const QStringList& arguments, const QList<int>& defaults);

// The figures of one run over the list: the header line of their table, then a line per run.
void printListFiguresHeader();
void printListFigures(int rows, int pages, const ChildRun& run, qint64 pdfBytes);
