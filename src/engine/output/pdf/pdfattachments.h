#pragma once

#include "engine/output/pdf/pdfobjectwriter.h"
#include "engine/output/pdfexport.h"

#include <QByteArray>
#include <vector>

namespace ordexa::engine::pdf {

// Writes each attachment as an embedded file stream (compressed, with its size, modification date
// and MD5 checksum) with its file specification, and returns the catalog's entries that list
// them: the associated files (/AF) and the /EmbeddedFiles name tree. Throws EFOpenError naming the
// file when one cannot be read.
QByteArray writeAttachments(PdfObjectWriter& writer, const std::vector<PdfAttachment>& attachments);

} // namespace ordexa::engine::pdf
