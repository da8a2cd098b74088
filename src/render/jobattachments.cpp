#include "render/jobattachments.h"

#include "support/exceptions.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace ordexa::render {

std::vector<engine::PdfAttachment> jobAttachments(const data::JobRecord& record, const QString& jobFileName) {
    using Relationship = engine::PdfAttachment::Relationship;
    std::vector<engine::PdfAttachment> attachments;
    if (record.pdfBijlageJob())
        // A job file is a recordset in XML.
        attachments.push_back(
            {jobFileName, QString(), QStringLiteral("application/xml"), Relationship::Source});
    const QString named = record.pdfBijlage();
    if (named.isEmpty())
        return attachments;
    // Only a regular file: a folder, a device or a pipe is never read.
    const QFileInfo file(QFileInfo(jobFileName).dir(), named);
    if (!file.isFile() || !file.isReadable())
        throw Exception(QStringLiteral("PDFBijlage \"%1\" names no readable file").arg(named));
    // By its name only: what the file holds is not looked at.
    const QString mimeType = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension).name();
    attachments.push_back({file.absoluteFilePath(), QString(), mimeType, Relationship::Alternative});
    return attachments;
}

} // namespace ordexa::render
