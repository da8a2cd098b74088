/*
 * Answers questions about a CUPS server's printers and turns print requests into PDF jobs, all
 * over one connection. Callers choose a printer by index, but the choice, the settings and the
 * capabilities are kept by name. Both ways of printing first settle the current printer, then go
 * through submit, which has the document written and sends it with that printer's settings.
 */
#include "printing/cupsprintersystem.h"

#include "printing/printfile.h"
#include "printing/printjobtag.h"
#include "support/exceptions.h"

#include <QTemporaryDir>

namespace ordexa::printing {

namespace {

EPrinter invalidPrinter() {
    return EPrinter(QStringLiteral("Printer selected is not valid"));
}

} // namespace

CupsPrinterSystem::CupsPrinterSystem(const QString& server) : m_connection(server) {}

QStringList CupsPrinterSystem::printerNames() {
    QStringList names;
    for (const CupsDestination& destination : m_connection.destinations())
        names.append(destination.name);
    return names;
}

QString CupsPrinterSystem::defaultPrinterName() {
    for (const CupsDestination& destination : m_connection.destinations())
        if (destination.isDefault)
            return destination.name;
    return QString();
}

QString CupsPrinterSystem::currentPrinter() {
    // An empty answer is stored too: if the server had no default at the first question, one set
    // up later is not noticed, and setCurrentIndex has to choose a printer.
    if (!m_current)
        m_current = defaultPrinterName();
    return *m_current;
}

QString CupsPrinterSystem::requireCurrentPrinter() {
    const QString printer = currentPrinter();
    if (printer.isEmpty())
        throw EPrinter(QStringLiteral("No printer is selected"));
    return printer;
}

int CupsPrinterSystem::currentIndex() {
    const QString printer = currentPrinter();
    // Looked up in a fresh list, so the result is also -1 when the chosen queue has gone from the
    // server, although its name stays current.
    return printer.isEmpty() ? -1 : int(printerNames().indexOf(printer));
}

void CupsPrinterSystem::setCurrentIndex(int index) {
    const QStringList names = printerNames();
    if (index < 0 || index >= names.size())
        throw invalidPrinter();
    // Keeping the name lets the choice survive queues being added or removed, which shifts the
    // indexes.
    m_current = names[index];
}

QList<PaperBin> CupsPrinterSystem::paperBins(int index) {
    const QStringList names = printerNames();
    if (index < 0 || index >= names.size())
        throw invalidPrinter();
    return capabilities(names[index]).paperBins();
}

DeviceSettings& CupsPrinterSystem::currentSettings() {
    // The first use adds an entry with nothing set. The reference points into the hash, and an
    // entry added for another printer may move it, so don't hold it across a change of printer.
    return m_settings[requireCurrentPrinter()];
}

int CupsPrinterSystem::printableHeight() {
    const QString printer = requireCurrentPrinter();
    return capabilities(printer).printableHeight(m_settings.value(printer).landscape.value_or(false));
}

PageGeometry CupsPrinterSystem::pageGeometry(bool landscape) {
    return capabilities(requireCurrentPrinter()).geometry(landscape);
}

const PrinterCapabilities& CupsPrinterSystem::capabilities(const QString& printer) {
    auto found = m_capabilities.find(printer);
    // When the connection throws, nothing is inserted and the next call asks again.
    if (found == m_capabilities.end())
        found = m_capabilities.insert(printer, m_connection.capabilities(printer));
    return *found;
}

void CupsPrinterSystem::print(const engine::PreparedReport& report, const engine::PrintRequest& request) {
    // Comes before the page check, so even a request that selects no page throws when there is no
    // printer.
    const QString printer = requireCurrentPrinter();
    const QList<int> sequence = engine::resolvePageSequence(request, int(report.pages.size()));
    if (sequence.isEmpty())
        return;
    submit(printer, request.title, request.queueName,
           [&](const QString& pdfFile) { writePrintFile(report, sequence, request.title, pdfFile); });
}

void CupsPrinterSystem::printPages(const QString& title, const QString& queueName,
                                   const engine::PageProducer& produce) {
    const QString printer = requireCurrentPrinter();
    submit(printer, title, queueName,
           [&](const QString& pdfFile) { writePrintFile(produce, title, pdfFile); });
}

QSet<int> CupsPrinterSystem::copiesHeld(const QString& token, const QDateTime& since) {
    QSet<int> held;
    for (const CupsJob& job : m_connection.jobsSince(since)) {
        const std::optional<CopyTag> tag = copyTagOf(job.name);
        if (!tag || tag->token != token)
            continue;
        // Left out of the result, so the caller sees the copy as missing and can send it again.
        if (job.stopped)
            continue;
        if (job.documents > 0)
            held.insert(tag->copy);
        else if (!job.completed)
            m_connection.cancelJob(job.id); // its submission was cut short: it would never print
    }
    return held;
}

void CupsPrinterSystem::submit(const QString& printer, const QString& title, const QString& queueName,
                               const std::function<void(const QString&)>& writeDocument) {
    // The folder and the PDF are deleted when this function ends, also by an exception, so
    // submitPdf must be done with the file when it returns.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw EPrinter(QStringLiteral("No temporary folder for the print job: %1").arg(folder.errorString()));
    const QString pdfFile = folder.filePath(QStringLiteral("job.pdf"));
    writeDocument(pdfFile);
    m_connection.submitPdf(printer, pdfFile, title, queueName.isEmpty() ? title : queueName,
                           jobOptions(m_settings.value(printer), capabilities(printer)));
}

} // namespace ordexa::printing
