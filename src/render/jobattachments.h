#pragma once

#include "data/jobrecord.h"
#include "engine/output/pdfexport.h"

#include <QString>
#include <vector>

namespace ordexa::render {

// The files a job asks to travel inside its own PDF, from its first record: "PDFBijlageJob"
// exactly 1 embeds the job file itself (as what the document was made from), "PDFBijlage" names a
// file to embed (as the same document in another form, such as an e-invoice's data); a relative
// path is taken from the job file's folder. The business application that writes the job decides
// what is embedded: the file is read, never run or interpreted. Throws Exception when
// "PDFBijlage" names nothing, a folder or a file that cannot be read.
std::vector<engine::PdfAttachment> jobAttachments(const data::JobRecord& record, const QString& jobFileName);

} // namespace ordexa::render
