#pragma once

#include "config/setupvalues.h"
#include "render/completionjournal.h"
#include "render/textprintswitches.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace ordexa::printing {
class PrinterSystem;
}

namespace ordexa::render {

// Prints KVT jobs, line-printer text with a little markup, on the text printer: the printer the
// setting names (letter case aside), else the default printer. The printer chosen before is
// chosen again afterwards.
class TextJobPrinter {
public:
    TextJobPrinter(printing::PrinterSystem& printers, const TextPrintSwitches& switches);

    // Prints the file's text (zero bytes left out) as one job and then deletes the file. Failures
    // leave as errors and keep the file: EFOpenError when it cannot be read, EPrinter when the
    // printer cannot be chosen or refuses the job, Exception when the printed file cannot be
    // deleted (printing it again would print it twice).
    void PrintTextJob(const QString& fileName, const SetupValues& settings);
    // Where a printed job's deletion is recorded (not owned); without one it just happens.
    void setJournal(CompletionJournal& journal) { m_journal = &journal; }
    // One print job titled "Ordexa TXT", named `queueName` in the print queue (empty: the title).
    void PrintText(QByteArrayView text, const SetupValues& settings, const QString& queueName = {});

    // Told the job file's name (without folder) while it prints and an empty text afterwards,
    // for the status bar.
    std::function<void(const QString&)> onStatus;

private:
    void chooseTextPrinter(const QString& name);
    void print(QByteArrayView text, const SetupValues& settings, const QString& queueName);
    void showStatus(const QString& text) const;

    printing::PrinterSystem& m_printers;
    const TextPrintSwitches& m_switches;
    CompletionJournal m_unrecorded;
    CompletionJournal* m_journal = &m_unrecorded;
};

} // namespace ordexa::render
