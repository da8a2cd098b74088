#include "render/textjob.h"

#include "printing/printersystem.h"
#include "printing/printjobtag.h"
#include "render/outputfolders.h"
#include "render/textlines.h"
#include "render/textpagelayout.h"
#include "support/exceptions.h"
#include "support/safefile.h"

#include <QFileInfo>

namespace ordexa::render {

namespace {

const QString JobTitle = QStringLiteral("Ordexa TXT");

// Selects the printer of that name again, if it still exists. A printer that went away in the
// meantime fails nothing: the job's own outcome decides, and a printed job reported as failed
// would be printed once more.
void reselect(printing::PrinterSystem& printers, const QString& name) {
    if (name.isEmpty())
        return;
    try {
        const int index = printing::indexOfPrinter(printers.printerNames(), name);
        if (index >= 0)
            printers.setCurrentIndex(index);
    } catch (const EPrinter&) {
    }
}

} // namespace

TextJobPrinter::TextJobPrinter(printing::PrinterSystem& printers, const TextPrintSwitches& switches)
    : m_printers(printers), m_switches(switches) {}

void TextJobPrinter::PrintTextJob(const QString& fileName, const SetupValues& settings) {
    showStatus(QFileInfo(fileName).fileName());
    try {
        QByteArray text = readWholeFile(fileName);
        text.removeIf([](char c) { return c == '\0'; });
        JobProgress progress = m_journal->progressOf(fileName);
        // Cut short between handing the job over and recording it, or a hand-over whose answer
        // never came: the print system knows.
        const bool printed = progress.outputWentOut || !progress.copiesAccepted.isEmpty() ||
                             ((progress.resumed || progress.handOverOpen()) &&
                              m_printers.copiesHeld(progress.token, progress.started).contains(1));
        if (!printed) {
            // The printed job file is deleted from it: a folder that would keep it would have it
            // printed again.
            requireWritableFolder(QStringLiteral("Import folder"), QFileInfo(fileName).path());
            progress.copyIntended = 1;
            m_journal->saveProgress(fileName, progress);
            PrintText(text, settings, printing::taggedJobName(JobTitle, {progress.token, 1, 1}));
        }
        m_journal->complete({fileName, {}, {}, {}, false}, progress);
    } catch (const Exception&) {
        showStatus(QString());
        throw;
    }
    showStatus(QString());
}

void TextJobPrinter::PrintText(QByteArrayView text, const SetupValues& settings, const QString& queueName) {
    const QString previous = m_printers.currentName();
    try {
        print(text, settings, queueName);
    } catch (const Exception&) {
        reselect(m_printers, previous);
        throw;
    }
    reselect(m_printers, previous);
}

void TextJobPrinter::print(QByteArrayView text, const SetupValues& settings, const QString& queueName) {
    chooseTextPrinter(settings.kvtPrinter);
    TextLayoutOptions options;
    options.picaSize = settings.picaSize;
    options.twoPagesPerSheet = m_switches.twoPagesPerSheet();
    options.oem = settings.kvtIsOem;
    printing::SetDuplex(m_printers, quint16(duplexCode(m_switches)));
    const printing::PageGeometry page = m_printers.pageGeometry(options.twoPagesPerSheet);
    // The sheets print as they are laid out: a long job keeps only a few of them.
    m_printers.printPages(JobTitle, queueName,
                          [&](engine::PageSink& sheets) { layoutTextPages(text, page, options, sheets); });
}

void TextJobPrinter::chooseTextPrinter(const QString& name) {
    const QStringList names = m_printers.printerNames();
    const int index = printing::indexOfPrinter(names, name);
    m_printers.setCurrentIndex(index >= 0 ? index : int(names.indexOf(m_printers.defaultPrinterName())));
}

void TextJobPrinter::showStatus(const QString& text) const {
    if (onStatus)
        onStatus(text);
}

} // namespace ordexa::render
