/*
 * Drives a PDF document that writes into a save file, and turns its failures into exceptions
 * naming the target. The constructor opens the file before creating the document on it, pages are
 * then added one at a time, and finish() completes the document before committing the file.
 */
#include "engine/output/pdfexport.h"

#include "engine/output/pdf/pdfdocument.h"
#include "support/exceptions.h"

#include <QSaveFile>
#include <memory>
#include <optional>

namespace ordexa::engine {

namespace {

EFCreateError createError(const QString& fileName, const QString& reason) {
    return EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, reason));
}

} // namespace

struct PdfWriter::State {
    QString fileName;
    QSaveFile file;
    // Declared after the file it writes to, so it is destroyed first.
    std::optional<pdf::PdfDocument> document; // once the file is open
    explicit State(const QString& name) : fileName(name), file(name) {}
};

PdfWriter::PdfWriter(const QString& fileName, const PdfOptions& options)
    : m_state(std::make_unique<State>(fileName)) {
    // Until commit() the bytes go to a temporary file beside the target; a failure discards it.
    if (!m_state->file.open(QIODevice::WriteOnly))
        throw createError(fileName, m_state->file.errorString());
    m_state->document.emplace(m_state->file, options);
}

// Defined here because State is incomplete in the header.
PdfWriter::~PdfWriter() = default;

void PdfWriter::write(const PreparedPage& page) {
    State& s = *m_state;
    s.document->addPage(page);
    if (!s.document->ok())
        throw createError(s.fileName, s.file.errorString());
    ++m_pageCount;
}

void PdfWriter::finish() {
    State& s = *m_state;
    s.document->finish();
    // Taken before commit() closes the file, since bytesWritten() can ask for the position only
    // while it is open.
    m_bytesAtFinish = s.file.pos();
    // A failed document skips the commit, which leaves an existing target untouched.
    if (!s.document->ok() || !s.file.commit())
        throw createError(s.fileName, s.file.errorString());
}

qint64 PdfWriter::bytesWritten() const {
    return m_state->file.isOpen() ? m_state->file.pos() : m_bytesAtFinish;
}

void exportPdf(const PreparedReport& report, const QString& fileName, const PdfOptions& options) {
    PdfWriter writer(fileName, options);
    for (const PreparedPage& page : report.pages)
        writer.write(page);
    writer.finish();
}

} // namespace ordexa::engine
