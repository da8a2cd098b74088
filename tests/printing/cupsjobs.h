#pragma once

#include <QHash>
#include <QList>
#include <QString>

// What reached the private cupsd of scripts/start-cupsd.sh: the jobs with their attributes and the
// documents kept in its spool.
struct CapturedJob {
    int id = 0;
    QString name;
    QString printer;
    QHash<QString, QString> attributes; // job template attributes, as text

    // The submitted document as the spool keeps it.
    QString documentFile() const;
    // The text of the submitted document, pages separated by form feeds.
    QString documentText() const;
};

// The text of a PDF file, pages separated by form feeds.
QString pdfText(const QString& file);

// The jobs whose name starts with prefix, oldest first.
QList<CapturedJob> capturedJobs(const QString& prefix);

// The copies of a job (jobs named with its copy tags, `prefix` their name before the tag) that the
// print queue holds, canceled ones aside, by copy number, in order; one whose document is not in
// the spool (a hand-over cut short) counts as copy 0, which no job has.
QList<int> copiesInSpool(const QString& prefix);
