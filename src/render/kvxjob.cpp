#include "render/kvxjob.h"

#include "data/jobrecord.h"
#include "engine/output/backgroundpagesink.h"
#include "printing/printersystem.h"
#include "printing/printjobtag.h"
#include "render/jobattachments.h"
#include "render/jobfiles.h"
#include "render/outputfolders.h"
#include "support/databasetimeouts.h"
#include "support/kor.h"
#include "support/mailrecord.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

namespace ordexa::render {

struct KvxJobProcessor::Job {
    QString fileName;
    bool unattended = false;
    bool mayAskDuplicate = false;
    JobSettings settings;
    std::optional<data::JobRecord> record;
    // The files that travel inside the job's own PDF.
    std::vector<engine::PdfAttachment> attachments;
    QStringList warnings; // logged already
    bool mailed = false;
    // What of the job's output went out already, in this run or an interrupted earlier one.
    JobProgress progress;
};

namespace {

const QString kDuplicaat = QStringLiteral("Duplicaat");
const QString kExemplaar = QStringLiteral("Exemplaar");

// 1,n,2,n,...,n-1,n when the last page goes after every other page; else 1..n.
QString pageList(int pages, bool lastPageAfterEach) {
    QStringList list;
    // With 4 pages this gives 1,4,2,4,3,4; the loop stops before the last page, which would
    // otherwise be paired with itself.
    if (lastPageAfterEach) {
        for (int page = 1; page < pages; ++page)
            list << QString::number(page) << QString::number(pages);
    } else {
        for (int page = 1; page <= pages; ++page)
            list << QString::number(page);
    }
    return list.join(u',');
}

// The name comes from the job file and becomes part of a path, so separators and the two dot names
// are refused before layoutFilePath uses it.
void checkLayoutName(const QString& layoutFile) {
    if (layoutFile.contains(u'/') || layoutFile.contains(u'\\') || layoutFile == u"." || layoutFile == u"..")
        throw Exception(
            QStringLiteral("LayoutFile \"%1\" does not name a layout in the layout folder").arg(layoutFile));
}

const QString kPdfFolder = QStringLiteral("PDF folder");

// Each page goes into the file as soon as it is laid out, on a thread of its own, so a long job
// never holds its pages in memory; the report keeps none. The file appears only once it is whole.
// A file that cannot be written leaves the job waiting, saying what is wrong with the folder.
void writePdf(engine::Report& report, const QString& folder, const QString& fileName,
              const engine::PdfOptions& options) {
    std::optional<engine::PdfWriter> writer;
    try {
        writer.emplace(folder + fileName, options);
        engine::BackgroundPageSink background(*writer);
        report.PrepareReport(background);
        background.finish();
        writer->finish();
    } catch (const EFCreateError& error) {
        const qint64 needed = writer ? writer->bytesWritten() : 0;
        writer.reset(); // its temporary file goes, and with it the room it took
        rethrowFolderTrouble(kPdfFolder, QDir::cleanPath(folder), error, needed);
    }
}

} // namespace

KvxJobProcessor::KvxJobProcessor(RunMode mode, printing::PrinterSystem* printers, JobInteraction& interaction)
    : m_mode(mode), m_printers(printers), m_interaction(interaction) {
    m_pdfOptions.creator = QStringLiteral("korvane Ordexa");
    m_pdfOptions.imageFormat = engine::PdfOptions::ImageFormat::Bmp;
    m_pdfOptions.jpegQuality = 70;
    // The handler captures this, so the processor must stay at its address as long as the report
    // can call it.
    m_report.OnPrintStart = [this](engine::Report&) { onPrintStart(); };
}

void KvxJobProcessor::ProcessKvxJob(const QString& fileName, bool unattended, bool mayAskDuplicate,
                                    const SetupValues& settings) {
    m_settings = &settings;
    // The layout's database objects wait as long as the settings of this job say.
    databaseTimeouts() = databaseTimeoutsOf(settings);
    Job job;
    job.fileName = fileName;
    job.unattended = unattended;
    job.mayAskDuplicate = mayAskDuplicate;
    m_duplex = 0;
    try {
        runJob(job);
        if (job.settings.Completed && unattended)
            closeJob(job);
    } catch (const Exception&) {
        m_report.Clear();
        m_interaction.setStatus(QString());
        throw;
    }
    m_report.Clear();
    m_interaction.setStatus(QString());
}

void KvxJobProcessor::closeJob(Job& job) {
    JobSettings& s = job.settings;
    ClosingSteps steps;
    steps.jobFile = job.fileName;
    if (s.Archiveer)
        steps.archivedName = archiveTarget(job.fileName, m_settings->archiefPath, s.Archief);
    s.ArchivedName = steps.archivedName;
    if (m_settings->saveJobInfo) {
        steps.jobInfoFile = jobInfoFile(m_settings->jobInfoPath, s.LayoutFile, jobBaseName(job.fileName));
        steps.jobInfoText = jobInfoLine(s.PdfBaseName, s.ArchivedName);
    }
    steps.mailed = job.mailed;
    m_journal->complete(steps, job.progress);
}

void KvxJobProcessor::runJob(Job& job) {
    JobSettings& s = job.settings;
    m_interaction.setStatus(QFileInfo(job.fileName).fileName());
    job.record = data::JobRecord::open(job.fileName);
    const data::JobRecord& record = *job.record;

    s.LayoutFile = record.layoutFile();
    checkLayoutName(s.LayoutFile);
    const QString layoutPath = layoutFilePath(s.LayoutFile);
    if (!QFileInfo::exists(layoutPath))
        throw Exception(layoutPath + QStringLiteral("  niet gevonden - afdruk onderbroken"));
    s.Exemplaren = record.exemplaren(job.unattended);
    m_report.Clear();
    m_report.LoadFromFile(layoutPath);
    m_report.SetTitle(QStringLiteral("Ordexa ") + s.LayoutFile + u' ' + QFileInfo(job.fileName).fileName());
    if (const auto quality = record.jpgQuality()) {
        m_pdfOptions.imageFormat = engine::PdfOptions::ImageFormat::Jpeg;
        m_pdfOptions.jpegQuality = *quality == 0 ? 100 : *quality;
    }
    if (!hasVariable(QStringLiteral("DataSource")))
        throw Exception(QStringLiteral("Layout: ") + s.LayoutFile +
                        QStringLiteral(" variabele DataSource niet gevonden"));
    m_report.dictionary().Set(QStringLiteral("DataSource"), engine::Dictionary::quoted(job.fileName));

    if (m_mode == RunMode::Forms) {
        readPrinterVariables(job);
        choosePrinter(job);
        if (record.dataset().findFieldIndex(QStringLiteral("PDF")) >= 0)
            s.PDF = record.pdf();
    }
    s.Archief = record.archief();
    subFolderOf(QStringLiteral("Archief"), s.Archief); // refused before anything is printed
    s.Archiveer = record.archiveer();
    s.ShowPreview = record.showPreview();
    s.MailTo = record.mailTo();
    s.MailSubject = record.mailSubject();
    // A file to embed that is not there fails the job before anything is printed or written. Only
    // jobs that make their own PDF look: a forms-mode job shown in the preview makes none.
    if (m_mode == RunMode::Pdf || (s.PDF && job.unattended))
        job.attachments = jobAttachments(record, job.fileName);
    if (job.unattended)
        requireOutputFolders(job);

    if (m_mode == RunMode::Pdf)
        runPdfModeBranch(job);
    else
        printCopies(job);
    s.Completed = true;
}

QString KvxJobProcessor::layoutFilePath(const QString& layoutFile) const {
    const QString folder = Tkor::instance().AddBackslash(m_settings->layoutPath);
    const QString exact = folder + layoutFile + QStringLiteral(".KVF");
    if (QFileInfo::exists(exact))
        return exact;
    // Layouts made on Windows keep whatever letter case their designer typed. Most name the
    // extension in small letters, which spares listing the folder for every job.
    const QString wanted = layoutFile + QStringLiteral(".kvf");
    if (QFileInfo::exists(folder + wanted))
        return folder + wanted;
    const QStringList names = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return folder + name;
    return exact;
}

void KvxJobProcessor::requireOutputFolders(const Job& job) const {
    const JobSettings& s = job.settings;
    if (m_mode == RunMode::Pdf || s.PDF)
        requireWritableFolder(kPdfFolder, m_settings->pdfPath);
    if (s.Archiveer)
        archiveFolder(m_settings->archiefPath, s.Archief);
    if (m_settings->saveJobInfo)
        requireWritableFolder(QStringLiteral("Job-info folder"),
                              jobInfoFolder(m_settings->jobInfoPath, s.LayoutFile));
    // The finished job file is moved out of it, or deleted.
    requireWritableFolder(QStringLiteral("Import folder"), QFileInfo(job.fileName).path());
}

bool KvxJobProcessor::hasVariable(const QString& name) const {
    return m_report.dictionary().IndexOf(name) >= 0;
}

// An empty or non-numeric text is an error, not 0, so callers first ask hasVariable when the
// variable is optional.
qint32 KvxJobProcessor::integerVariable(const QString& name) const {
    const QString text = m_report.dictionary().Get(name);
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

void KvxJobProcessor::readPrinterVariables(Job& job) {
    JobSettings& s = job.settings;
    if (hasVariable(QStringLiteral("Duplex")))
        m_duplex = integerVariable(QStringLiteral("Duplex"));
    // A bad tray value costs a message, not the job. It also ends the loop: if Bin1 is unreadable,
    // Bin2 and Bin3 stay at -1. Duplex, Bin2Pages and ColorMono are read outside this block, so a
    // bad value there ends the job.
    try {
        for (auto [name, target] : {std::pair{"Bin1", &s.Bin1}, {"Bin2", &s.Bin2}, {"Bin3", &s.Bin3}})
            if (hasVariable(QString::fromLatin1(name)))
                *target = integerVariable(QString::fromLatin1(name));
    } catch (const Exception&) {
        m_interaction.showError(QString(), QStringLiteral("Fout bij het lezen van de BINx variabelen"));
    }
    // By default the first copy comes from Bin1 and the rest from Bin2. Exemplaren must already be
    // known here.
    s.Bin2Pages = s.Exemplaren - 1;
    if (hasVariable(QStringLiteral("Bin2Pages")))
        s.Bin2Pages = integerVariable(QStringLiteral("Bin2Pages"));
    // The mere presence of Color counts, whatever its value; ColorMono is read as a number of
    // copies.
    s.Color = hasVariable(QStringLiteral("Color"));
    s.ColorMono = hasVariable(QStringLiteral("ColorMono")) ? integerVariable(QStringLiteral("ColorMono")) : 0;
}

void KvxJobProcessor::choosePrinter(Job& job) {
    JobSettings& s = job.settings;
    const QStringList names = m_printers->printerNames();
    if (m_settings->useDefaultPrinter) {
        s.PrinterName = m_printers->defaultPrinterName();
    } else {
        s.PrinterName = m_settings->printerDefault;
        const QString choice = job.record->printer();
        // Choices "1" to "4" select printers[0] to printers[3]; any other text keeps the default
        // printer.
        for (int i = 0; i < 4; ++i)
            if (choice == QString::number(i + 1))
                s.PrinterName = m_settings->printers[i];
    }
    // A printer that cannot be selected is reported and the job goes on, as this exception does
    // not leave the method.
    try {
        m_printers->setCurrentIndex(printing::indexOfPrinter(names, s.PrinterName));
    } catch (const EPrinter& error) {
        m_interaction.showError(QStringLiteral("Error"), error.message());
    }
}

void KvxJobProcessor::printCopies(Job& job) {
    JobSettings& s = job.settings;
    if (job.mayAskDuplicate && hasVariable(kDuplicaat) && m_interaction.askDuplicate())
        m_report.dictionary().Set(kDuplicaat, engine::Dictionary::quoted(kDuplicaat));
    if (s.Color)
        printing::SetColorMode(*m_printers, true);
    if (!job.unattended) {
        m_report.PrepareReport();
        logReportWarnings(job);
        m_interaction.showPreview(m_report);
        return;
    }
    const QSet<int> printed = printsCopies(job) ? copiesOnTheirWay(job) : QSet<int>();
    for (int copy = 1; copy <= s.Exemplaren; ++copy) {
        if (copy > 1 && copy < s.Exemplaren && hasVariable(kDuplicaat))
            m_report.dictionary().Set(kDuplicaat, engine::Dictionary::quoted(kDuplicaat));
        selectTray(job, copy);
        if (copy > s.Exemplaren - s.ColorMono)
            printing::SetColorMode(*m_printers, false);
        if (printed.contains(copy))
            continue;
        if (printsCopies(job)) {
            job.progress.copyIntended = copy;
            m_journal->saveProgress(job.fileName, job.progress);
        }
        printCopy(job, copy);
        if (printsCopies(job)) {
            job.progress.copiesAccepted.append(copy);
            m_journal->saveProgress(job.fileName, job.progress);
        }
    }
    if (s.PDF)
        exportFormsPdf(job);
}

bool KvxJobProcessor::printsCopies(const Job& job) const {
    const JobSettings& s = job.settings;
    return job.unattended && !s.ShowPreview && s.PDF && !m_settings->nietAfdrukkenBijExportNaarPdf &&
           s.Exemplaren > 0;
}

QSet<int> KvxJobProcessor::copiesOnTheirWay(Job& job) {
    JobProgress& progress = job.progress;
    progress = m_journal->progressOf(job.fileName);
    QSet<int> done(progress.copiesAccepted.cbegin(), progress.copiesAccepted.cend());
    if (progress.outputWentOut) {
        for (int copy = 1; copy <= job.settings.Exemplaren; ++copy)
            done.insert(copy);
    } else if (progress.resumed || progress.handOverOpen()) {
        // Cut short between handing a copy over and recording it, or a hand-over whose answer
        // never came (the server may have taken the copy all the same): the print system knows.
        done.unite(m_printers->copiesHeld(progress.token, progress.started));
        progress.copiesAccepted = done.values();
        std::sort(progress.copiesAccepted.begin(), progress.copiesAccepted.end());
        m_journal->saveProgress(job.fileName, progress);
    }
    return done;
}

void KvxJobProcessor::exportFormsPdf(Job& job) {
    JobSettings& s = job.settings;
    if (hasVariable(kExemplaar))
        m_report.dictionary().Set(kExemplaar, QStringLiteral("1"));
    s.PdfBaseName = jobBaseName(job.fileName);
    const QString folder = Tkor::instance().AddBackslash(m_settings->pdfPath);
    try {
        writePdf(m_report, folder, s.PdfBaseName + QStringLiteral(".pdf"), documentPdfOptions(job));
        logReportWarnings(job);
    } catch (const EFCreateError&) {
        throw;
    } catch (const Exception& error) {
        // Like a failed copy the job file stays, taken again by the next scan, which prints none
        // of the copies again.
        throw EFCreateError(
            QStringLiteral("The PDF of \"%1\" cannot be made: %2").arg(job.fileName, error.message()));
    }
}

// Chooses the tray for one copy. With Bin3 set, copies 1 and 2 have their own trays and Bin3
// serves all later ones. Otherwise the last Bin2Pages copies use Bin2: with 3 copies and Bin2Pages
// 2, first is 1, so copy 1 takes Bin1 and copies 2 and 3 take Bin2. When the tray concerned is not
// set, the printer's tray is left alone.
void KvxJobProcessor::selectTray(Job& job, int copy) {
    const JobSettings& s = job.settings;
    std::optional<qint32> bin;
    if (s.Bin3 >= 0) {
        bin = copy == 1 ? s.Bin1 : copy == 2 ? s.Bin2 : s.Bin3;
    } else {
        const qint32 first = s.Exemplaren - s.Bin2Pages;
        if (copy <= first && s.Bin1 >= 0)
            bin = s.Bin1;
        else if (copy > first && s.Bin2 >= 0)
            bin = s.Bin2;
    }
    if (!bin)
        return;
    // Checked before the cast to quint16, which would silently wrap a larger number: 65537 would
    // become tray 1.
    if (*bin < 0 || *bin > 32767)
        throw ERangeError(QStringLiteral("Paper bin %1 of copy %2 is out of range").arg(*bin).arg(copy));
    printing::SetPaperBin(*m_printers, quint16(*bin));
}

void KvxJobProcessor::printCopy(Job& job, int copy) {
    const JobSettings& s = job.settings;
    try {
        if (hasVariable(kExemplaar))
            m_report.dictionary().Set(kExemplaar, QString::number(copy));
        m_report.PrepareReport();
        logReportWarnings(job);
        const QString pages =
            pageList(m_report.PreparedPageCount(), hasVariable(QStringLiteral("LaatstePagina")));
        if (s.ShowPreview) {
            m_interaction.showPreview(m_report);
        } else if (printsCopies(job)) {
            const printing::CopyTag tag{job.progress.token, copy, s.Exemplaren};
            m_report.PrintPreparedReport(*m_printers,
                                         {m_report.Title(), pages, 1, false, engine::PageSet::All,
                                          printing::taggedJobName(m_report.Title(), tag)});
        }
    } catch (const EPrinter&) {
        throw;
    } catch (const Exception& error) {
        // Like a printer that refuses the copy: the job file stays and is taken again by the next
        // scan, which prints none of the copies that went out again.
        throw EPrinter(QStringLiteral("Copy %1 of \"%2\" was not printed: %3")
                           .arg(copy)
                           .arg(QFileInfo(job.fileName).fileName(), error.message()));
    }
}

// Each copy prepares the layout again; a problem is told once per job.
void KvxJobProcessor::logReportWarnings(Job& job) {
    for (const QString& problem : m_report.errors()) {
        if (job.warnings.contains(problem))
            continue;
        job.warnings << problem;
        if (m_warningLog)
            m_warningLog(QStringLiteral("Warning: \"%1\": %2").arg(job.fileName, problem));
    }
}

// Called by the report through OnPrintStart. Zero or a negative value leaves the printer's duplex
// setting alone; the cap at 65535 keeps the cast from wrapping, as 65536 would become 0.
void KvxJobProcessor::onPrintStart() {
    if (m_duplex > 0 && m_printers)
        printing::SetDuplex(*m_printers, quint16(std::min(m_duplex, 65535)));
}

engine::PdfOptions KvxJobProcessor::documentPdfOptions(const Job& job) const {
    engine::PdfOptions options = m_pdfOptions;
    options.archival = m_settings->pdfArchival;
    options.attachments = job.attachments;
    return options;
}

void KvxJobProcessor::runPdfModeBranch(Job& job) {
    JobSettings& s = job.settings;
    // The temporary PDF is for a person at the desktop, who looks at it while the next job waits.
    // Without one it would only be overwritten unseen: the PDF is kept under the job's name.
    const bool kept = m_settings->pdfPermanent || !m_interaction.showsDocuments();
    const QString folder = Tkor::instance().AddBackslash(m_settings->pdfPath);
    const QString target =
        kept ? jobBaseName(job.fileName) + QStringLiteral(".pdf") : QStringLiteral("temp.pdf");
    QFile::remove(folder + target);
    writePdf(m_report, folder, target, documentPdfOptions(job));
    logReportWarnings(job);
    // A kept PDF is named in the job info, so a later process finds it; temp.pdf is not, as the
    // next job overwrites it.
    if (kept)
        s.PdfBaseName = jobBaseName(job.fileName);
    if (!s.MailTo.isEmpty()) {
        if (m_settings->mailHost.isEmpty() || m_settings->mailFrom.isEmpty())
            throw Exception(QStringLiteral("Mailserver en FROM moeten ingevuld zijn !!"));
        job.mailed = startMailProgram(folder + target, job);
    } else if (!kept) {
        m_interaction.openDocument(folder + target);
        QEventLoop loop;
        QTimer::singleShot(m_viewerWaitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

bool KvxJobProcessor::startMailProgram(const QString& pdf, Job& job) {
    const JobSettings& settings = job.settings;
    QString program;
    const QStringList folders = m_programFolder.isEmpty() ? QStringList() : QStringList{m_programFolder};
    for (const QString& name : {QStringLiteral("postivo"), QStringLiteral("Postivo.exe")}) {
        if (program.isEmpty() && !folders.isEmpty())
            program = QStandardPaths::findExecutable(name, folders);
        if (program.isEmpty())
            program = QStandardPaths::findExecutable(name);
    }
    if (program.isEmpty())
        return false; // no mail program: the job completes without mail
    QProcess mail;
    if (job.unattended) {
        job.progress = m_journal->progressOf(job.fileName);
        if (job.progress.outputWentOut)
            return true;
        // Before it starts: after any stop the job's token leads to what the mail program recorded.
        m_journal->saveProgress(job.fileName, job.progress);
        const QString record = m_journal->mailRecordOf(job.progress);
        if (!record.isEmpty()) {
            MailRecord::create(record);
            mail.setProcessEnvironment(mailEnvironment(job.progress.token, record));
        }
    }
    // Separate arguments, no shell: a recipient or subject cannot become a command.
    mail.start(program, {pdf, settings.MailTo, settings.MailSubject});
    if (!mail.waitForStarted())
        return false;
    m_journal->passed(ClosingStep::MailStarted);
    m_interaction.minimise();
    mail.waitForFinished(-1);
    return true;
}

} // namespace ordexa::render
