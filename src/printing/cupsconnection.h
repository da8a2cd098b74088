#pragma once

#include "printing/joboptions.h"
#include "printing/printercapabilities.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct _http_s;

namespace ordexa::printing {

struct CupsDestination {
    QString name;
    bool isDefault = false;
};

// A print job as the server keeps it, also after it was printed.
struct CupsJob {
    int id = 0;
    QString name;
    int documents = 0;
    bool completed = false; // printed
    bool stopped = false;   // cancelled or aborted: it will never print
};

// One connection to a CUPS server and the requests the printer system makes on it. Every failure
// to reach the server or to have a request done is an EPrinter that says what failed and why.
class CupsConnection {
public:
    // A host, host:port or local socket path; empty for the server CUPS_SERVER or the client
    // configuration names.
    explicit CupsConnection(const QString& server);
    ~CupsConnection();
    CupsConnection(const CupsConnection&) = delete;
    CupsConnection& operator=(const CupsConnection&) = delete;

    // The print queues (no instances) in the order the server lists them.
    QList<CupsDestination> destinations();
    // From the queue's PPD when it has one, otherwise from its IPP attributes.
    PrinterCapabilities capabilities(const QString& printer);
    // One job of one copy holding the PDF file, named `jobName` in the queue (shortened to the
    // length the server takes); a job the server took in part is cancelled.
    void submitPdf(const QString& printer, const QString& pdfFile, const QString& title,
                   const QString& jobName, const QList<JobOption>& options);
    // This user's jobs on the server, newest first, down to the first one created before `since`.
    QList<CupsJob> jobsSince(const QDateTime& since);
    void cancelJob(int id);

private:
    _http_s* http();
    std::optional<PrinterCapabilities> ppdCapabilities(const QString& printer);
    PrinterCapabilities ippCapabilities(const QString& printer);

    QString m_server;
    _http_s* m_http = nullptr;
};

} // namespace ordexa::printing
