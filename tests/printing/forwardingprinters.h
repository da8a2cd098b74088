/*
 * Passes each call on unchanged to another printer system, so a test can subclass it and replace
 * just the calls it wants to watch, fail or delay. It keeps no state of its own: current printer
 * and settings are those of the wrapped object, and a change made through either is seen by both.
 */
#pragma once

#include "printing/printersystem.h"

// The real printers, for tests that step in between the handler and the print system: a
// derived class overrides what it changes and forwards to `real`.
class ForwardingPrinters : public ordexa::printing::PrinterSystem {
public:
    // Keeps a reference and takes no ownership, so the wrapped object must outlive this one.
    explicit ForwardingPrinters(ordexa::printing::PrinterSystem& real) : real(real) {}

    QStringList printerNames() override { return real.printerNames(); }
    QString defaultPrinterName() override { return real.defaultPrinterName(); }
    int currentIndex() override { return real.currentIndex(); }
    void setCurrentIndex(int index) override { real.setCurrentIndex(index); }
    QList<ordexa::printing::PaperBin> paperBins(int index) override { return real.paperBins(index); }
    ordexa::printing::DeviceSettings& currentSettings() override { return real.currentSettings(); }
    int printableHeight() override { return real.printableHeight(); }
    ordexa::printing::PageGeometry pageGeometry(bool landscape) override {
        return real.pageGeometry(landscape);
    }
    QSet<int> copiesHeld(const QString& token, const QDateTime& since) override {
        return real.copiesHeld(token, since);
    }
    void print(const ordexa::engine::PreparedReport& report,
               const ordexa::engine::PrintRequest& request) override {
        real.print(report, request);
    }
    void printPages(const QString& title, const QString& queueName,
                    const ordexa::engine::PageProducer& produce) override {
        real.printPages(title, queueName, produce);
    }

protected:
    // Protected so that an override can still call the real one before or after its own step.
    ordexa::printing::PrinterSystem& real;
};
