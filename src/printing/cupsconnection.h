#pragma once

#include "printing/joboptions.h"
#include "printing/printercapabilities.h"

#include <QList>
#include <QString>

struct _http_s;

namespace ordexa::printing {

struct CupsDestination {
    QString name;
    bool isDefault = false;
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
    // One job of one copy holding the PDF file; a job the server took in part is cancelled.
    void submitPdf(const QString& printer, const QString& pdfFile, const QString& title,
                   const QList<JobOption>& options);

private:
    _http_s* http();
    std::optional<PrinterCapabilities> ppdCapabilities(const QString& printer);
    PrinterCapabilities ippCapabilities(const QString& printer);

    QString m_server;
    _http_s* m_http = nullptr;
};

} // namespace ordexa::printing
