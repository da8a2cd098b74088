/*
 * Lists printers, reads their capabilities, prints PDFs and follows or cancels jobs through CUPS.
 * Every request goes through http(), which connects on first use and keeps that connection until
 * the object is destroyed. Capabilities come from the queue's PPD when the server has one, else
 * from IPP attributes. Failures are thrown as EPrinter with the text of the last CUPS error, which
 * the next request replaces, so it has to be read before anything else is asked.
 */
#include "printing/cupsconnection.h"

#include "printing/cupsfunctions.h"
#include "printing/ppdcapabilities.h"
#include "printing/printjobtag.h"
#include "support/exceptions.h"

#include <QFile>
#include <QTemporaryFile>
#include <QUrl>
#include <cups/cups.h>
#include <memory>

namespace ordexa::printing {

namespace {

// The CUPS functions called here (cupsfunctions.h).
ORDEXA_CUPS_FUNCTION(cupsAddOption);
ORDEXA_CUPS_FUNCTION(cupsCancelJob2);
ORDEXA_CUPS_FUNCTION(cupsCopyDestInfo);
ORDEXA_CUPS_FUNCTION(cupsCreateJob);
ORDEXA_CUPS_FUNCTION(cupsDoRequest);
ORDEXA_CUPS_FUNCTION(cupsEncryption);
ORDEXA_CUPS_FUNCTION(cupsFindDestDefault);
ORDEXA_CUPS_FUNCTION(cupsFindDestSupported);
ORDEXA_CUPS_FUNCTION(cupsFinishDocument);
ORDEXA_CUPS_FUNCTION(cupsFreeDestInfo);
ORDEXA_CUPS_FUNCTION(cupsFreeDests);
ORDEXA_CUPS_FUNCTION(cupsFreeOptions);
ORDEXA_CUPS_FUNCTION(cupsGetDestMediaDefault);
ORDEXA_CUPS_FUNCTION(cupsGetDests2);
ORDEXA_CUPS_FUNCTION(cupsGetFd);
ORDEXA_CUPS_FUNCTION(cupsGetNamedDest);
ORDEXA_CUPS_FUNCTION(cupsLastError);
ORDEXA_CUPS_FUNCTION(cupsLastErrorString);
ORDEXA_CUPS_FUNCTION(cupsLocalizeDestValue);
ORDEXA_CUPS_FUNCTION(cupsServer);
ORDEXA_CUPS_FUNCTION(cupsStartDocument);
ORDEXA_CUPS_FUNCTION(cupsUser);
ORDEXA_CUPS_FUNCTION(cupsWriteRequestData);
ORDEXA_CUPS_FUNCTION(httpClose);
ORDEXA_CUPS_FUNCTION(httpConnect2);
ORDEXA_CUPS_FUNCTION(httpStatus);
ORDEXA_CUPS_FUNCTION(ippAddInteger);
ORDEXA_CUPS_FUNCTION(ippAddString);
ORDEXA_CUPS_FUNCTION(ippAddStrings);
ORDEXA_CUPS_FUNCTION(ippDelete);
ORDEXA_CUPS_FUNCTION(ippFirstAttribute);
ORDEXA_CUPS_FUNCTION(ippGetCount);
ORDEXA_CUPS_FUNCTION(ippGetGroupTag);
ORDEXA_CUPS_FUNCTION(ippGetInteger);
ORDEXA_CUPS_FUNCTION(ippGetName);
ORDEXA_CUPS_FUNCTION(ippGetResolution);
ORDEXA_CUPS_FUNCTION(ippGetString);
ORDEXA_CUPS_FUNCTION(ippNewRequest);
ORDEXA_CUPS_FUNCTION(ippNextAttribute);
ORDEXA_CUPS_FUNCTION(ippPort);

// Describes the latest CUPS request only; copy it before making another one.
QString lastCupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

// IPP counts several statuses as success, and IPP_STATUS_OK_EVENTS_COMPLETE is the highest of
// them; a test for plain OK would take the others for failures.
bool lastRequestFailed() {
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// cupsFreeDests needs the length of the array, so the count travels with the pointer. It has to be
// the count that CUPS returned with that array.
struct DestinationsDeleter {
    int count = 0;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

struct DestinationInfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// Owns a CUPS option array for as long as a job is being created. Copying is ruled out because
// both copies would free the same array.
struct OptionList {
    int count = 0;
    cups_option_t* options = nullptr;

    explicit OptionList(const QList<JobOption>& list) {
        // cupsAddOption may move the array and returns the new count, so both go back in on each
        // round. It copies the strings, which lets the temporary UTF-8 arrays end with the
        // statement. A name given twice keeps one entry, with the later value.
        for (const auto& [name, value] : list)
            count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &options);
    }
    ~OptionList() { cupsFreeOptions(count, options); }
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;
};

// CUPS gives media sizes in hundredths of a millimetre, 2540 to the inch: an A4 width of 21000
// becomes about 595.28 points.
constexpr double pointsPerHundredthMillimetre = 72.0 / 2540.0;

// A server keeps the full attributes of a printed job on disk and lists only what it holds in
// memory (no name, no creation time) unless an attribute it does not hold is asked for too: the
// priority makes it load them. A job whose name is still missing is asked about on its own.
constexpr const char* kJobAttributes[] = {"job-id",           "job-name",
                                          "job-state",        "number-of-documents",
                                          "time-at-creation", "job-originating-user-name",
                                          "job-priority"};

// How far a server's clock may lag behind ours: jobs that much older than asked are looked at
// all the same.
constexpr qint64 kClockToleranceSeconds = 600;

// An upper limit for one answer, not a sign of the end: jobsSince() goes on after a shorter page
// too.
constexpr int kJobsPerPage = 500;

struct IppDeleter {
    void operator()(ipp_t* ipp) const { ippDelete(ipp); }
};
using IppResponse = std::unique_ptr<ipp_t, IppDeleter>;

// The request is handed to cupsDoRequest, which frees it whatever the outcome. That is why it is a
// bare pointer, while responses are held in an IppResponse.
ipp_t* jobRequest(ipp_op_t operation) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(kJobAttributes)), nullptr, kJobAttributes);
    return request;
}

// A job as far as the server described it. `created` and `named` record whether an attribute came
// at all, which an empty name or a zero time could not tell; jobsSince() asks again about jobs
// that lack either.
struct ListedJob {
    CupsJob job;
    QString user;
    std::optional<qint64> created;
    bool named = false;
};

// The jobs of a response, one per group of job attributes.
QList<ListedJob> listedJobs(ipp_t* response) {
    QList<ListedJob> jobs;
    // Points into `jobs`, where adding an element may move the others; it is therefore set anew by
    // every emplace_back and not kept beyond its own group.
    ListedJob* current = nullptr;
    for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
        // CUPS puts an attribute without a name between two groups. Without this reset, the
        // attributes of the next job would overwrite those of the one before.
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) {
            current = nullptr;
            continue;
        }
        if (!current)
            current = &jobs.emplace_back();
        const QByteArray name = ippGetName(a);
        if (name == "job-id")
            current->job.id = ippGetInteger(a, 0);
        else if (name == "job-name") {
            current->job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
            current->named = true;
        } else if (name == "job-state") {
            // A job that is waiting, held or printing leaves both flags false.
            const int state = ippGetInteger(a, 0);
            current->job.completed = state == IPP_JSTATE_COMPLETED;
            current->job.stopped = state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED;
        } else if (name == "number-of-documents")
            current->job.documents = ippGetInteger(a, 0);
        else if (name == "time-at-creation")
            current->created = ippGetInteger(a, 0);
        else if (name == "job-originating-user-name")
            current->user = QString::fromUtf8(ippGetString(a, 0, nullptr));
    }
    return jobs;
}

} // namespace

// Only settles which server to use, the CUPS default when none is given. No connection is made
// yet, so an unreachable server shows at the first request.
CupsConnection::CupsConnection(const QString& server)
    : m_server(server.isEmpty() ? QString::fromUtf8(cupsServer()) : server) {}

CupsConnection::~CupsConnection() {
    if (m_http)
        httpClose(m_http);
}

// Connects once, waiting at most 30000 ms, and returns the same connection afterwards. After a
// failure m_http is still null, so the next call tries again. A server name starting with "/" is a
// local socket, which has no port to show in the message.
http_t* CupsConnection::http() {
    if (!m_http) {
        m_http = httpConnect2(m_server.toUtf8().constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                              1, 30000, nullptr);
        if (!m_http)
            throw EPrinter(
                QStringLiteral("The print system (CUPS) at %1 cannot be reached: %2")
                    .arg(m_server.startsWith(u'/') ? m_server : m_server + u':' + QString::number(ippPort()),
                         lastCupsError()));
    }
    return m_http;
}

QList<CupsDestination> CupsConnection::destinations() {
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(http(), &dests);
    const std::unique_ptr<cups_dest_t, DestinationsDeleter> owner(dests, DestinationsDeleter{count});
    // A count of 0 can mean an error or simply no printers. The server answers "not found" when it
    // has no queues, so that status gives an empty list.
    if (count == 0 && lastRequestFailed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw EPrinter(QStringLiteral("The print system (CUPS) at %1 does not list its printers: %2")
                           .arg(m_server, lastCupsError()));
    QList<CupsDestination> result;
    // An instance is a saved set of options for a queue that is listed already; taking it along
    // would show the same printer twice.
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            result.append({QString::fromUtf8(dests[i].name), dests[i].is_default != 0});
    return result;
}

// Falls back to IPP only when the server has no PPD for the queue. Any other trouble with fetching
// the PPD throws and does not reach the fallback.
PrinterCapabilities CupsConnection::capabilities(const QString& printer) {
    if (auto fromPpd = ppdCapabilities(printer))
        return *fromPpd;
    return ippCapabilities(printer);
}

std::optional<PrinterCapabilities> CupsConnection::ppdCapabilities(const QString& printer) {
    QTemporaryFile ppdFile;
    if (!ppdFile.open())
        throw EPrinter(
            QStringLiteral("No temporary file for the driver description of printer %1").arg(printer));
    // A queue name may hold characters that a path may not: "Front désk" becomes
    // "Front%20d%C3%A9sk".
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(printer) + ".ppd";
    const http_status_t status = cupsGetFd(http(), resource.constData(), ppdFile.handle());
    if (status == HTTP_STATUS_NOT_FOUND)
        return std::nullopt;
    if (status != HTTP_STATUS_OK)
        throw EPrinter(QStringLiteral("The driver description of printer %1 cannot be fetched: %2")
                           .arg(printer, QString::fromUtf8(httpStatus(status))));
    // Closing keeps the file on disk, since a QTemporaryFile is removed when the object goes; the
    // PPD can thus be read by name before the function returns.
    ppdFile.close();
    return readPpdCapabilities(ppdFile.fileName());
}

// Fills in what the server tells and leaves the rest at its defaults. An unknown printer is an
// error, but one that gives no details yields default capabilities.
PrinterCapabilities CupsConnection::ippCapabilities(const QString& printer) {
    PrinterCapabilities capabilities;
    cups_dest_t* dest = cupsGetNamedDest(http(), printer.toUtf8().constData(), nullptr);
    if (!dest)
        throw EPrinter(
            QStringLiteral("Printer %1 is not known to the print system: %2").arg(printer, lastCupsError()));
    // A destination fetched by name is freed as an array of one.
    const std::unique_ptr<cups_dest_t, DestinationsDeleter> destOwner(dest, DestinationsDeleter{1});
    const std::unique_ptr<cups_dinfo_t, DestinationInfoDeleter> info(cupsCopyDestInfo(http(), dest));
    if (!info)
        return capabilities;

    if (ipp_attribute_t* sources = cupsFindDestSupported(http(), dest, info.get(), CUPS_MEDIA_SOURCE))
        for (int i = 0; i < ippGetCount(sources); ++i) {
            const char* keyword = ippGetString(sources, i, nullptr);
            capabilities.bins.append({QString::fromUtf8(keyword),
                                      QString::fromUtf8(cupsLocalizeDestValue(http(), dest, info.get(),
                                                                              CUPS_MEDIA_SOURCE, keyword))});
        }
    cups_size_t media{};
    // Margins that use up the whole length would give a page without printable height, so such a
    // size is ignored. For A4 with margins of 500 at top and bottom, 29700 - 1000 = 28700 remains,
    // about 813.5 points.
    if (cupsGetDestMediaDefault(http(), dest, info.get(), 0, &media) &&
        media.length > media.top + media.bottom) {
        constexpr double scale = pointsPerHundredthMillimetre;
        capabilities.page.paperSize = QSizeF(media.width * scale, media.length * scale);
        capabilities.page.printableArea =
            QRectF(media.left * scale, media.top * scale, (media.width - media.left - media.right) * scale,
                   (media.length - media.top - media.bottom) * scale);
    }
    if (ipp_attribute_t* resolution = cupsFindDestDefault(http(), dest, info.get(), "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(resolution, 0, &y, &units);
        // A resolution per centimetre is converted to one per inch and cut to a whole number: 236
        // per centimetre is 599.44, stored as 599.
        const double perInch = units == IPP_RES_PER_CM ? 2.54 : 1.0;
        if (x > 0 && y > 0)
            capabilities.page.resolution = QSize(int(x * perInch), int(y * perInch));
    }
    return capabilities;
}

// Creates the job, streams the file into it as its single document, and then finishes it. A
// failure after the job exists cancels it before throwing, so that no half-filled job stays in the
// queue. The queue shows the fitted job name, while messages to the user quote the title.
void CupsConnection::submitPdf(const QString& printer, const QString& pdfFile, const QString& title,
                               const QString& jobName, const QList<JobOption>& options) {
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EPrinter(
            QStringLiteral("The print file %1 cannot be read: %2").arg(pdfFile, file.errorString()));
    const QByteArray name = printer.toUtf8();
    const QByteArray queueName = fitJobName(jobName).toUtf8();
    OptionList jobOptions(options);
    const int job =
        cupsCreateJob(http(), name.constData(), queueName.constData(), jobOptions.count, jobOptions.options);
    // Job ids start at 1, so 0 means that nothing was created and there is nothing to cancel.
    if (job == 0)
        throw EPrinter(QStringLiteral("Printer %1 does not take the job \"%2\": %3")
                           .arg(printer, title, lastCupsError()));

    // The final 1 marks this as the last document, which lets the server start on the job once the
    // data is in.
    const bool started = cupsStartDocument(http(), name.constData(), job, queueName.constData(),
                                           CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    bool written = started;
    while (written && !file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        // An empty chunk before the end of the file means that reading failed. It counts as not
        // written, so a truncated PDF leads to a cancelled job and not to a partial print.
        written = !chunk.isEmpty() && cupsWriteRequestData(http(), chunk.constData(), size_t(chunk.size())) ==
                                          HTTP_STATUS_CONTINUE;
    }
    // Finishing also reads the server's answer, which keeps the connection usable for the cancel.
    const ipp_status_t status = started ? cupsFinishDocument(http(), name.constData()) : cupsLastError();
    if (!written || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // Taken before the cancel, whose own outcome would replace the text.
        const QString reason = lastCupsError();
        cupsCancelJob2(http(), name.constData(), job, 0);
        throw EPrinter(QStringLiteral("Printer %1 refused the job \"%2\": %3").arg(printer, title, reason));
    }
}

// Returns the current user's jobs, newest first, that were created no earlier than `since` less
// the clock tolerance. It first gathers the jobs of all queues, then filters them and asks
// separately about those with missing details.
QList<CupsJob> CupsConnection::jobsSince(const QDateTime& since) {
    // Asked without a first job, a server lists only its oldest 500: the list goes page by page.
    QList<ListedJob> jobs;
    for (int first = 1;;) {
        // Connected before the request is made: a connection that fails throws, and would leave the
        // request to nobody.
        http_t* connection = http();
        ipp_t* request = jobRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        // Without this the server would list only unfinished jobs, and a job that printed quickly
        // would seem never to have existed.
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", first);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", kJobsPerPage);
        const IppResponse listing(cupsDoRequest(connection, request, "/"));
        if (!listing || lastRequestFailed())
            throw EPrinter(QStringLiteral("The print system (CUPS) at %1 does not list its jobs: %2")
                               .arg(m_server, lastCupsError()));
        const QList<ListedJob> page = listedJobs(listing.get());
        if (page.isEmpty())
            break;
        jobs += page;
        const int before = first;
        // The next page starts after the highest id seen: if this one ends at job 502, the next
        // asks from 503.
        for (const ListedJob& listed : page)
            first = qMax(first, listed.job.id + 1);
        // A page without a higher id would lead to the same question again, without end.
        if (first == before)
            break;
    }
    // Ids rise as jobs are created, so this order runs from new to old, and the loop below can
    // stop at the first job that is too old.
    std::sort(jobs.begin(), jobs.end(),
              [](const ListedJob& a, const ListedJob& b) { return a.job.id > b.job.id; });

    const QString user = QString::fromUtf8(cupsUser());
    // For a `since` of 10:00:00, jobs created from 09:50:00 on are included.
    const qint64 oldest = since.toSecsSinceEpoch() - kClockToleranceSeconds;
    QList<CupsJob> result;
    for (ListedJob& listed : jobs) {
        // A job listed without a user is kept, as nothing shows that it belongs to someone else.
        if (!listed.user.isEmpty() && listed.user != user)
            continue;
        if (!listed.named || !listed.created) {
            http_t* connection = http();
            ipp_t* question = jobRequest(IPP_OP_GET_JOB_ATTRIBUTES);
            ippAddString(question, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                         QStringLiteral("ipp://localhost/jobs/%1").arg(listed.job.id).toUtf8().constData());
            const IppResponse answer(cupsDoRequest(connection, question, "/"));
            if (!answer || lastRequestFailed())
                continue; // gone meanwhile
            const QList<ListedJob> loaded = listedJobs(answer.get());
            if (loaded.isEmpty())
                continue;
            const int id = listed.job.id;
            // The answer replaces the whole entry. The id is put back from the listing, because it
            // is the one that was asked about and callers need it to recognise or cancel the job.
            listed = loaded.first();
            listed.job.id = id;
        }
        // Ends the search, since the jobs that follow have lower ids. A job whose creation time is
        // still unknown is reported and does not end it.
        if (listed.created && *listed.created < oldest)
            break;
        result.append(listed.job);
    }
    return result;
}

// Needs no printer name, because job ids are unique across the server's queues. The final 0
// cancels the job without purging its record.
void CupsConnection::cancelJob(int id) {
    const ipp_status_t status = cupsCancelJob2(http(), nullptr, id, 0);
    // A job that ended meanwhile needs no cancelling.
    if (status > IPP_STATUS_OK_EVENTS_COMPLETE && status != IPP_STATUS_ERROR_NOT_POSSIBLE)
        throw EPrinter(
            QStringLiteral("The print job %1 cannot be cancelled: %2").arg(id).arg(lastCupsError()));
}

} // namespace ordexa::printing
