#pragma once

#include "config/setupvalues.h"
#include "engine/model/report.h"
#include "engine/output/pdfexport.h"
#include "render/completionjournal.h"
#include "render/jobinteraction.h"
#include "render/jobsettings.h"

#include <functional>

namespace ordexa::printing {
class PrinterSystem;
}

namespace ordexa::render {

// Turns KVX job files into output: loads the layout the job names, binds it to the job file,
// prints each copy with its tray, colour, copy number and duplicate mark (forms mode), makes the
// PDF, mails or opens it (PDF mode), and archives the job file and writes its job info.
class KvxJobProcessor {
public:
    // printers may be null in PDF mode, which never prints.
    KvxJobProcessor(RunMode mode, printing::PrinterSystem* printers, JobInteraction& interaction);

    // Set-up failures leave as errors (the caller decides about the job file); a failing copy, a
    // PDF or a folder that cannot take the job's output leave as errors that keep the job file
    // for the next scan (EPrinter, EFCreateError).
    void ProcessKvxJob(const QString& fileName, bool unattended, bool mayAskDuplicate,
                       const SetupValues& settings);

    // The report every job reuses; cleared when a job ends.
    engine::Report& report() { return m_report; }
    // The PDF writer's options; a job's "JPG" changes them for every later job too.
    engine::PdfOptions& pdfOptions() { return m_pdfOptions; }
    // How long the event loop keeps running after a PDF was opened (PDF mode).
    void setViewerWait(int milliseconds) { m_viewerWaitMs = milliseconds; }
    // Where the mail program is looked for first (then on PATH).
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    // Where a finished job's closing steps are recorded (not owned); without one they just run.
    void setJournal(CompletionJournal& journal) { m_journal = &journal; }
    // Where what the layout reports while it is prepared goes (a parameter without value), one
    // line per problem and job; without it nowhere.
    void setWarningLog(std::function<void(const QString&)> log) { m_warningLog = std::move(log); }

private:
    struct Job;
    void runJob(Job& job);
    void logReportWarnings(Job& job);
    void closeJob(Job& job);
    void readPrinterVariables(Job& job);
    void choosePrinter(Job& job);
    // EFCreateError when a folder that the job's output goes to cannot take it now.
    void requireOutputFolders(const Job& job) const;
    void printCopies(Job& job);
    // Whether the copies go to the printer (not only built, or shown in the preview).
    bool printsCopies(const Job& job) const;
    // The copies printed before; the job's progress recorded before any other goes out.
    QSet<int> copiesOnTheirWay(Job& job);
    void exportFormsPdf(Job& job);
    void selectTray(Job& job, int copy);
    // EPrinter when the copy cannot be built, shown or printed: the job then waits.
    void printCopy(Job& job, int copy);
    void runPdfModeBranch(Job& job);
    // The options of the job's own PDF (both modes): the writer's, as PDF/A where the run mode's
    // settings ask for it, with the files the job asks to embed (which make it PDF/A-3b).
    engine::PdfOptions documentPdfOptions(const Job& job) const;
    // Whether the mail program ran.
    bool startMailProgram(const QString& pdf, Job& job);
    void onPrintStart();
    QString layoutFilePath(const QString& layoutFile) const;
    bool hasVariable(const QString& name) const;
    qint32 integerVariable(const QString& name) const;

    RunMode m_mode;
    printing::PrinterSystem* m_printers;
    JobInteraction& m_interaction;
    engine::Report m_report;
    engine::PdfOptions m_pdfOptions;
    int m_duplex = 0; // read by the print-start handler while the engine prints
    int m_viewerWaitMs = 30000;
    QString m_programFolder;
    const SetupValues* m_settings = nullptr;
    CompletionJournal m_unrecorded;
    CompletionJournal* m_journal = &m_unrecorded;
    std::function<void(const QString&)> m_warningLog;
};

} // namespace ordexa::render
