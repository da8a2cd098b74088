#include "config/setupvalues.h"
#include "mail/pdfmail.h"
#include "support/log.h"
#include "support/logfilelocation.h"
#include "support/mailrecord.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

using namespace ordexa;

namespace {

// Postivo runs without a console, so its failures go to Postivo.txt beside the executable (or in
// the state folder when that may not be written);
// standard error gets them too for whoever starts it by hand. A line break taken over from an
// argument (a file name may hold one) must not split the entry.
void reportFailure(const QString& failure) {
    const QString message = failure.simplified();
    std::fprintf(stderr, "postivo: %s\n", qPrintable(message));
    TzrLog log;
    log.SetFileName(logFileBeside(QCoreApplication::applicationFilePath(), QStringLiteral("Postivo.txt")));
    log.SetWhatToStore(TToStore::Datum | TToStore::Tijd);
    log.SetExtraText(QStringLiteral("Postivo"));
    try {
        log.AddLine(message);
    } catch (const Exception& error) {
        std::fprintf(stderr, "postivo: %s\n", qPrintable(error.message()));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        if (args.size() != 3)
            throw Exception(QStringLiteral("Gebruik: postivo <pdf-bestand> <ontvanger> <onderwerp> "
                                           "(%1 argumenten ontvangen)")
                                .arg(args.size()));
        const QString recordFile = mailRecordGiven();
        if (recordFile.isEmpty()) {
            mail::composePdfMail(args[0], args[1], args[2], loadSetupValues(QStringLiteral("Lumexa"))).send();
            return 0;
        }
        // The job was finished meanwhile (its record goes with it): its mail went out.
        if (!QFileInfo::exists(recordFile))
            return 0;
        // Waits for a mail program that an interruption left at work on this same job.
        MailRecord record(recordFile);
        if (record.state() == MailRecord::State::Sent)
            return 0; // it went out before the interruption
        const mail::OutgoingMail mail = mail::composePdfMail(
            args[0], args[1], args[2], loadSetupValues(QStringLiteral("Lumexa")), mailTokenGiven());
        record.set(MailRecord::State::Sending);
        mail.send();
        record.set(MailRecord::State::Sent);
        return 0;
    } catch (const Exception& error) {
        reportFailure(error.message());
    } catch (const std::exception& error) {
        reportFailure(QString::fromLocal8Bit(error.what()));
    }
    return 1;
}
