/*
 * Makes requests to CUPS over one HTTP connection, which http() opens when first needed and the
 * destructor closes. Capabilities come from the queue's PPD, or from IPP attributes when the
 * server has no PPD for it. submitPdf creates a job, streams the file into it and then finishes or
 * cancels it. CUPS keeps the reason of a failure as its last error, so that text has to be read
 * before another request replaces it.
 */
#include "printing/cupsconnection.h"

#include "printing/ppdcapabilities.h"
#include "support/exceptions.h"

#include <QFile>
#include <QTemporaryFile>
#include <QUrl>
#include <cups/cups.h>
#include <memory>

namespace ordexa::printing {

namespace {

QString lastCupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

// The successful IPP statuses form a range that ends at this value. It includes such answers as
// "ok, but some attributes were ignored", which a comparison with plain OK would count as
// failures.
bool lastRequestFailed() {
    return cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

// cupsFreeDests needs the length of the array as well as its start, so the deleter carries the
// count.
struct DestinationsDeleter {
    int count = 0;
    void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};

struct DestinationInfoDeleter {
    void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

// Owns an option array in the form CUPS wants. Copying is barred because two owners would free the
// same array.
struct OptionList {
    int count = 0;
    cups_option_t* options = nullptr;

    explicit OptionList(const QList<JobOption>& list) {
        // cupsAddOption may move the array and returns the new count, so both fields change at
        // each step. A name that occurs twice keeps its last value.
        for (const auto& [name, value] : list)
            count = cupsAddOption(name.toUtf8().constData(), value.toUtf8().constData(), count, &options);
    }
    ~OptionList() { cupsFreeOptions(count, options); }
    OptionList(const OptionList&) = delete;
    OptionList& operator=(const OptionList&) = delete;
};

// CUPS measures media in hundredths of a millimetre: 2540 to the inch, against 72 points. A4,
// 21000 by 29700, becomes about 595.3 by 841.9 points.
constexpr double pointsPerHundredthMillimetre = 72.0 / 2540.0;

} // namespace

// Only settles the server name. Nothing is contacted yet, so an unreachable server shows at the
// first request.
CupsConnection::CupsConnection(const QString& server)
    : m_server(server.isEmpty() ? QString::fromUtf8(cupsServer()) : server) {}

CupsConnection::~CupsConnection() {
    if (m_http)
        httpClose(m_http);
}

http_t* CupsConnection::http() {
    // A failed attempt leaves m_http null, so the next request tries to connect again.
    if (!m_http) {
        // The 1 asks for a blocking connection, and 30000 limits connecting to 30 seconds.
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
    // Takes ownership before the check below, which may throw.
    const std::unique_ptr<cups_dest_t, DestinationsDeleter> owner(dests, DestinationsDeleter{count});
    // A count of 0 can mean an error or simply no printers. CUPS reports the latter as "not
    // found", which therefore gives an empty list instead of an exception.
    if (count == 0 && lastRequestFailed() && cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND)
        throw EPrinter(QStringLiteral("The print system (CUPS) at %1 does not list its printers: %2")
                           .arg(m_server, lastCupsError()));
    QList<CupsDestination> result;
    for (int i = 0; i < count; ++i)
        if (!dests[i].instance)
            result.append({QString::fromUtf8(dests[i].name), dests[i].is_default != 0});
    return result;
}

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
    // Encoding keeps a queue name within one path segment: "Lab 1" is requested as
    // /printers/Lab%201.ppd.
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(printer) + ".ppd";
    const http_status_t status = cupsGetFd(http(), resource.constData(), ppdFile.handle());
    // Only "not found" leads to the IPP attributes. Another status throws, so that a refused
    // request is not mistaken for a queue without a PPD.
    if (status == HTTP_STATUS_NOT_FOUND)
        return std::nullopt;
    if (status != HTTP_STATUS_OK)
        throw EPrinter(QStringLiteral("The driver description of printer %1 cannot be fetched: %2")
                           .arg(printer, QString::fromUtf8(httpStatus(status))));
    // Closing keeps the file on disk until ppdFile is destroyed, so it can be read by name here.
    ppdFile.close();
    return readPpdCapabilities(ppdFile.fileName());
}

// Fills in what CUPS reports and leaves the rest at the defaults of PrinterCapabilities. An
// unknown printer throws, but one without destination information yields the defaults alone.
PrinterCapabilities CupsConnection::ippCapabilities(const QString& printer) {
    PrinterCapabilities capabilities;
    cups_dest_t* dest = cupsGetNamedDest(http(), printer.toUtf8().constData(), nullptr);
    if (!dest)
        throw EPrinter(
            QStringLiteral("Printer %1 is not known to the print system: %2").arg(printer, lastCupsError()));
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
    // Margins that take up the whole length would give a printable area without height, so such a
    // size is passed over.
    if (cupsGetDestMediaDefault(http(), dest, info.get(), 0, &media) &&
        media.length > media.top + media.bottom) {
        constexpr double scale = pointsPerHundredthMillimetre;
        capabilities.page.paperSize = QSizeF(media.width * scale, media.length * scale);
        // The left and top margins place the rectangle, and both margins of a direction come off
        // its size: 21000 wide with 500 on each side leaves 20000, about 566.9 points.
        capabilities.page.printableArea =
            QRectF(media.left * scale, media.top * scale, (media.width - media.left - media.right) * scale,
                   (media.length - media.top - media.bottom) * scale);
    }
    if (ipp_attribute_t* resolution = cupsFindDestDefault(http(), dest, info.get(), "printer-resolution")) {
        int y = 0;
        ipp_res_t units = IPP_RES_PER_INCH;
        const int x = ippGetResolution(resolution, 0, &y, &units);
        // Converts dots per centimetre to dots per inch: 118 gives 299.72, cut to 299.
        const double perInch = units == IPP_RES_PER_CM ? 2.54 : 1.0;
        if (x > 0 && y > 0)
            capabilities.page.resolution = QSize(int(x * perInch), int(y * perInch));
    }
    return capabilities;
}

void CupsConnection::submitPdf(const QString& printer, const QString& pdfFile, const QString& title,
                               const QList<JobOption>& options) {
    // The file is opened before the job is created, so an unreadable file leaves no empty job at
    // the server.
    QFile file(pdfFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EPrinter(
            QStringLiteral("The print file %1 cannot be read: %2").arg(pdfFile, file.errorString()));
    const QByteArray name = printer.toUtf8();
    const QByteArray jobName = title.toUtf8();
    OptionList jobOptions(options);
    const int job =
        cupsCreateJob(http(), name.constData(), jobName.constData(), jobOptions.count, jobOptions.options);
    if (job == 0)
        throw EPrinter(QStringLiteral("Printer %1 does not take the job \"%2\": %3")
                           .arg(printer, title, lastCupsError()));

    // CONTINUE means that the server is ready for the data. The final 1 marks this as the last
    // document, after which the job can be printed.
    const bool started = cupsStartDocument(http(), name.constData(), job, jobName.constData(),
                                           CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE;
    bool written = started;
    // Stops at the first failed write, and also when a read yields nothing before the end of the
    // file. A file of 150 KB goes in pieces of 64, 64 and 22 KB.
    while (written && !file.atEnd()) {
        const QByteArray chunk = file.read(64 * 1024);
        written = !chunk.isEmpty() && cupsWriteRequestData(http(), chunk.constData(), size_t(chunk.size())) ==
                                          HTTP_STATUS_CONTINUE;
    }
    // Finishing also reads the server's answer, which keeps the connection usable for the cancel.
    const ipp_status_t status = started ? cupsFinishDocument(http(), name.constData()) : cupsLastError();
    if (!written || status > IPP_STATUS_OK_EVENTS_COMPLETE) {
        // Read before the cancel request, whose own result would replace it. The 0 passed there
        // cancels the job without purging it.
        const QString reason = lastCupsError();
        cupsCancelJob2(http(), name.constData(), job, 0);
        throw EPrinter(QStringLiteral("Printer %1 refused the job \"%2\": %3").arg(printer, title, reason));
    }
}

} // namespace ordexa::printing
