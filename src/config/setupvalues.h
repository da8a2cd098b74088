#pragma once

#include "support/databasetimeouts.h"

#include <QString>

namespace ordexa {

// The settings the job handlers read. While the program runs, the setup dialog's controls are
// the live settings and the dialog hands out a snapshot of them for each job; the headless
// service and the tests read the same values from the store.
struct SetupValues {
    QString importPath;
    bool toonFoutmeldingen = true;
    double settleTime = 1; // seconds a job file must stay unchanged when the kernel cannot tell it is written
    // The services that share one import folder: this one's name among them (empty: the host
    // name), and whether they tell that one is gone by its heartbeat instead of the share's locks.
    QString nodeName;
    bool claimByHeartbeat = false;
    double heartbeatSeconds = 5;
    double heartbeatLeaseSeconds = 30;
    double picaSize = 11;
    QString kvtPrinter;
    bool kvtIsOem = true;
    bool twoPagesPerBlad = false;
    int duplexIndex = -1; // chosen item of "Dubbelzijdig": 1 vertical, 2 horizontal, else single-sided
    QString layoutPath;
    QString archiefPath;
    QString pdfPath;
    QString jobInfoPath;
    bool nietAfdrukkenBijExportNaarPdf = false;
    bool saveJobInfo = false;
    bool useDefaultPrinter = false;
    QString printerDefault;
    QString printers[4]; // "1" .. "4"
    bool kvcIsOem = true;
    bool pdfPermanent = false;
    bool pdfArchival = false; // the job's PDF as PDF/A-2b, for archives
    QString mailHost;
    QString mailFrom;
    QString mailCC;
    // How long a layout's database may take: to connect, and for one statement (0: no limit).
    double connectTimeout = 10;
    double statementTimeout = 60;

    bool operator==(const SetupValues&) const = default;
};

// The values stored under \SOFTWARE\Korvane\<storeName> (value names as the setup dialog stores
// them); a value that is not stored keeps its value in `start`, as a control keeps its text.
SetupValues loadSetupValues(const QString& storeName, SetupValues start = {});

// The database timeouts the settings give, in whole seconds (a part of a second counts as one).
DatabaseTimeouts databaseTimeoutsOf(const SetupValues& values);

} // namespace ordexa
