/*
 * Reads back from the CUPS server what the printing tests sent to it. capturedJobs picks jobs by
 * the start of their title and fetches the attributes of each with a second request; the document
 * methods find the spooled file by job id and have pdftotext turn it into text.
 */
#include "cupsjobs.h"

#include <QProcess>
#include <QTest>
#include <cups/cups.h>

namespace {

QHash<QString, QString> jobAttributes(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    // cupsDoRequest frees the request, so only the response is deleted below.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QHash<QString, QString> result;
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
        // Attributes without a name are the separators between groups.
        if (!ippGetName(attr))
            continue;
        char value[1024];
        ippAttributeString(attr, value, sizeof value);
        result.insert(QString::fromUtf8(ippGetName(attr)), QString::fromUtf8(value));
    }
    ippDelete(response);
    return result;
}

} // namespace

QString CapturedJob::documentFile() const {
    // Job 42 gives d00042-001: the id padded to five digits, then the first document.
    return QString("%1/d%2-001").arg(qEnvironmentVariable("ORDEXA_CUPS_SPOOL")).arg(id, 5, 10, QChar('0'));
}

QString CapturedJob::documentText() const {
    return pdfText(documentFile());
}

QString pdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", file, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        qWarning() << "pdftotext" << file << pdftotext.readAllStandardError();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QList<CapturedJob> capturedJobs(const QString& prefix) {
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    QList<CapturedJob> result;
    for (int i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(jobs[i].title);
        if (name.startsWith(prefix))
            result.append({jobs[i].id, name, QString::fromUtf8(jobs[i].dest), jobAttributes(jobs[i].id)});
    }
    cupsFreeJobs(count, jobs);
    // Job ids go up, so the lowest id is the oldest job.
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return result;
}
