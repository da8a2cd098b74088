#pragma once

#include "printing/cupsconnection.h"
#include "printing/printersystem.h"

#include <QHash>
#include <functional>
#include <optional>

namespace ordexa::printing {

// The printers of a CUPS server. The printer list is asked of the server each time, so queues
// added or removed while the program runs are seen; what a driver declares is asked once per
// printer. The current printer starts as the server's default printer.
class CupsPrinterSystem : public PrinterSystem {
public:
    // A host, host:port or local socket path; empty for the server CUPS_SERVER or the client
    // configuration names.
    explicit CupsPrinterSystem(const QString& server = QString());

    QStringList printerNames() override;
    QString defaultPrinterName() override;
    int currentIndex() override;
    void setCurrentIndex(int index) override;
    QList<PaperBin> paperBins(int index) override;
    DeviceSettings& currentSettings() override;
    int printableHeight() override;
    PageGeometry pageGeometry(bool landscape) override;
    // The pages in page-list order as one PDF job of one copy on the current printer, with its
    // device settings. A request that selects no page prints nothing.
    void print(const engine::PreparedReport& report, const engine::PrintRequest& request) override;
    // The pages written as they are laid out, then sent as one job of one copy.
    void printPages(const QString& title, const QString& queueName,
                    const engine::PageProducer& produce) override;
    QSet<int> copiesHeld(const QString& token, const QDateTime& since) override;

private:
    // Has the document written into a temporary file and sends it as one job.
    void submit(const QString& printer, const QString& title, const QString& queueName,
                const std::function<void(const QString&)>& writeDocument);
    QString currentPrinter();
    QString requireCurrentPrinter();
    const PrinterCapabilities& capabilities(const QString& printer);

    CupsConnection m_connection;
    std::optional<QString> m_current; // unset until first asked: then the default printer
    QHash<QString, DeviceSettings> m_settings;
    QHash<QString, PrinterCapabilities> m_capabilities;
};

} // namespace ordexa::printing
