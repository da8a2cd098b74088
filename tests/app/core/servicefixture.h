#pragma once

#include "app/core/headlessinteraction.h"
#include "app/core/renderjobhandlers.h"
#include "app/core/shellcore.h"
#include "shellfixture.h"

#include <QProcess>
#include <QTest>

// The program's windowless service (handlers, core, journal) on the folders below one root, run
// as a child process of a test: the test executable started again with "--service ...".
namespace servicefixture {

using namespace ordexa;

// The settings of a service whose import, layout, archive, PDF and job-info folders lie below
// `root`: job info on, PDFs under the job's name, printing on the "Trays" queue.
inline void setUp(shellfixture::MemorySettings& settings, const QString& root) {
    const QString folders[] = {"import", "Layout", "Archief", "PDF", "JobInfo"};
    for (int i = 0; i < 5; ++i)
        settings.folders[app::WorkFolder(i)] = root + '/' + folders[i];
    SetupValues& setup = settings.setup;
    setup.layoutPath = root + "/Layout";
    setup.archiefPath = root + "/Archief";
    setup.pdfPath = root + "/PDF";
    setup.jobInfoPath = root + "/JobInfo";
    setup.saveJobInfo = true;
    setup.printerDefault = "Trays";
    setup.pdfPermanent = true;
    setup.mailHost = "127.0.0.1";
    setup.mailFrom = "ordexa@example.org";
}

// Starts this test executable as a service with `arguments` after "--service"; its state,
// settings and runtime folders are `home`'s own, as another machine's would be.
inline void startService(QProcess& service, const QString& home, const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        const QString folder = home + '/' + QString(variable).toLower();
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(variable, folder);
    }
    service.setProcessEnvironment(environment);
    service.setProcessChannelMode(QProcess::ForwardedChannels);
    service.start(QCoreApplication::applicationFilePath(), QStringList{"--service"} + arguments);
}

} // namespace servicefixture
