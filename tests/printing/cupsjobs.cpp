/*
 * Asks a CUPS server over IPP which jobs it holds and finds their documents in its spool
 * directory, so that tests can check what was really submitted. Jobs are listed page by page with
 * a few attributes, filtered by name, and each match is then queried on its own for the rest.
 * Document paths come from the job number and ORDEXA_CUPS_SPOOL, and PDF text from the pdftotext
 * program.
 */
#include "cupsjobs.h"

#include "printing/printjobtag.h"

#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cups/cups.h>

namespace {

// All attributes of one job, each turned into text. When the request fails there is no response,
// the loop does not run and the result is empty.
QHash<QString, QString> jobAttributes(int id) {
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const QByteArray uri = "ipp://localhost/jobs/" + QByteArray::number(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.constData());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QHash<QString, QString> result;
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr; attr = ippNextAttribute(response)) {
        // Nameless attributes only separate groups.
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

// The number is padded to five digits: job 7 has its first document in d00007-001.
QString CapturedJob::documentFile() const {
    return QString("%1/d%2-001").arg(qEnvironmentVariable("ORDEXA_CUPS_SPOOL")).arg(id, 5, 10, QChar('0'));
}

QString CapturedJob::documentText() const {
    return pdfText(documentFile());
}

// A failure is only warned about; the caller then gets whatever text was produced, often none, and
// its comparison fails.
QString pdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start("pdftotext", {"-layout", file, "-"});
    if (!pdftotext.waitForFinished(30000) || pdftotext.exitCode() != 0)
        qWarning() << "pdftotext" << file << pdftotext.readAllStandardError();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

QList<CapturedJob> capturedJobs(const QString& prefix) {
    // Page by page: asked for all at once, the server lists only its oldest 500 jobs.
    QList<CapturedJob> result;
    for (int first = 1;;) {
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOBS);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, "ipp://localhost/");
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "first-job-id", first);
        ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "limit", 500);
        // The priority makes the server load a printed job's name, which it keeps on disk.
        const char* wanted[] = {"job-id", "job-name", "job-priority"};
        ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr,
                      wanted);
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        QList<std::pair<int, QString>> page;
        std::pair<int, QString> job{0, QString()};
        for (ipp_attribute_t* attr = ippFirstAttribute(response);; attr = ippNextAttribute(response)) {
            const char* name = attr ? ippGetName(attr) : nullptr;
            // A nameless separator or the end of the response closes a job. Attributes ahead of
            // the first job leave the id at 0, so nothing is added for them; the last job is added
            // before the loop ends.
            if (!name) { // the end of a job's attributes
                if (job.first > 0)
                    page.append(job);
                job = {0, QString()};
                if (!attr)
                    break;
            } else if (qstrcmp(name, "job-id") == 0) {
                job.first = ippGetInteger(attr, 0);
            } else if (qstrcmp(name, "job-name") == 0) {
                job.second = QString::fromUtf8(ippGetString(attr, 0, nullptr));
            }
        }
        ippDelete(response);
        if (page.isEmpty())
            break;
        for (const auto& [id, listedName] : page) {
            // The next page starts after the highest id seen, whether or not the job matches:
            // after ids 3 to 502 it asks from 503. This makes each round advance until a page
            // comes back empty.
            first = qMax(first, id + 1);
            // A job listed without a name is not passed over yet; its own attributes may still
            // give the name.
            if (!listedName.isEmpty() && !listedName.startsWith(prefix))
                continue;
            const QHash<QString, QString> attributes = jobAttributes(id);
            const QString name = listedName.isEmpty() ? attributes.value("job-name") : listedName;
            if (name.startsWith(prefix)) {
                // The last part of the URI is the queue: .../printers/Trays gives Trays.
                const QString printer = attributes.value("job-printer-uri").section('/', -1);
                result.append({id, name, printer, attributes});
            }
        }
    }
    std::sort(result.begin(), result.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return result;
}

QList<int> copiesInSpool(const QString& prefix) {
    QList<int> copies;
    for (const CapturedJob& captured : capturedJobs(prefix)) {
        if (captured.attributes.value("job-state") == "canceled")
            continue;
        const bool document = captured.attributes.value("number-of-documents") == "1" &&
                              QFileInfo::exists(captured.documentFile());
        // A job whose name carries no readable tag also counts as copy 0. Duplicates stay in the
        // list, so a copy printed twice shows as, for example, 1, 2, 2.
        copies << (document ? ordexa::printing::copyTagOf(captured.name)
                                  .value_or(ordexa::printing::CopyTag{{}, 0, 0})
                                  .copy
                            : 0);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}
