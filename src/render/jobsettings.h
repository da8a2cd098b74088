#pragma once

#include <QString>

namespace ordexa::render {

// The values of one KVX job, gathered from its first record and from the layout's variables.
// Made fresh for every job; nothing in it outlives the job.
struct JobSettings {
    QString LayoutFile;
    qint32 Exemplaren = 1;
    QString PrinterName;
    bool PDF = false;
    QString Archief;
    bool Archiveer = true;
    bool ShowPreview = false;
    QString MailTo;
    QString MailSubject;
    qint32 Bin1 = -1; // -1: not set
    qint32 Bin2 = -1;
    qint32 Bin3 = -1;
    qint32 Bin2Pages = 0;
    bool Color = false;
    qint32 ColorMono = 0;
    QString PdfBaseName;
    QString ArchivedName;
    bool Completed = false;
};

enum class RunMode { Forms, Pdf };

} // namespace ordexa::render
