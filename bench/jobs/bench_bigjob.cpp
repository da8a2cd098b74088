// One long job on the road it takes in the PDF-mode service: the grouped article list's job file
// (800,000 rows, about 200 MB) dropped into the import folder of `lumexa --headless --once`,
// which reads it, prepares the list, writes the permanent PDF, archives the job and writes its job
// info. Prints, per size, pages per second of CPU time (all the service's threads together),
// kilobytes per page, peak memory and the most threads the service ran.
//
// bench_bigjob [ROWS ...]   (800000 when none are given)
#include "articlejob.h"
#include "childrun.h"
#include "config/registrystorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The pages of a PDF as the writer makes it: one page object each, beside one page tree.
int pdfPages(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    return int(bytes.count("/Type/Page") - bytes.count("/Type/Pages"));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QList<int> sizes = listSizes(app.arguments().mid(1), {800000});

    QTemporaryDir root;
    const auto path = [&root](const QString& relative) { return root.filePath(relative); };
    // The service's settings store, journal and log live below the bench's own folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
    const QString service = path(QStringLiteral("lumexa"));
    if (!QFile::copy(QStringLiteral(ORDEXA_BINARY_DIR "/bin/lumexa"), service)) {
        std::fprintf(stderr, "bench_bigjob: no lumexa in %s/bin\n", ORDEXA_BINARY_DIR);
        return 1;
    }
    for (const char* folder : {"import", "Layout"})
        QDir(root.path()).mkpath(QString::fromLatin1(folder));
    QFile::copy(articleLayout(), path(QStringLiteral("Layout/Artikelen.kvf")));
    // Both programs' stores, as the setup dialog leaves them.
    for (const char* storeName : {"Ordexa", "Lumexa"}) {
        ordexa::TzrRegIni store;
        store.Open(QStringLiteral("Korvane\\") + QString::fromLatin1(storeName));
        store.WriteString(QStringLiteral("Setup"), QStringLiteral("ImportPath_TEXT"),
                          path(QStringLiteral("import")));
        store.WriteString(QStringLiteral("kvx"), QStringLiteral("LayoutPath_TEXT"),
                          path(QStringLiteral("Layout")));
        store.WriteString(QStringLiteral("Setup"), QStringLiteral("PermantentPDFoutput_CHECKED"),
                          QStringLiteral("1"));
        store.WriteString(QStringLiteral("KVX"), QStringLiteral("SaveJobInfol_CHECKED"), QStringLiteral("1"));
    }
    QDir(root.path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(path(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QStringList environment{QStringLiteral("XDG_CONFIG_HOME=") + path(QStringLiteral("config")),
                                  QStringLiteral("XDG_STATE_HOME=") + path(QStringLiteral("state")),
                                  QStringLiteral("XDG_RUNTIME_DIR=") + path(QStringLiteral("runtime")),
                                  QStringLiteral("QT_QPA_PLATFORM=offscreen")};

    std::printf(
        "grouped article list as one job of lumexa --headless --once (permanent PDF, archive, job info; "
        "target: 200 MB peak)\n");
    printListFiguresHeader();
    for (const int rows : sizes) {
        const QString name = QStringLiteral("artikelen-%1").arg(rows);
        // Written beside the folder and moved in whole, as a careful writer drops a job.
        const QString written = path(name + QStringLiteral(".tmp"));
        if (!writeArticleJob(written, rows) ||
            !QFile::rename(written, path(QStringLiteral("import/") + name + QStringLiteral(".kvx")))) {
            std::fprintf(stderr, "bench_bigjob: cannot write the job of %d rows\n", rows);
            return 1;
        }
        const ChildRun run =
            runChild(service, {QStringLiteral("--once"), QStringLiteral("--wait")}, environment);
        const QString pdf = path(QStringLiteral("import/PDF/") + name + QStringLiteral(".pdf"));
        const int pages = pdfPages(pdf);
        if (run.exitCode != 0 || pages <= 0 ||
            !QFile::exists(path(QStringLiteral("import/Archief/") + name + QStringLiteral(".kvx")))) {
            std::fprintf(stderr, "bench_bigjob: the service failed (exit %d): %s\n", run.exitCode,
                         qPrintable(run.output));
            return 1;
        }
        printListFigures(rows, pages, run, QFileInfo(pdf).size());
        QFile::remove(pdf);
        QFile::remove(path(QStringLiteral("import/Archief/") + name + QStringLiteral(".kvx")));
    }
    return 0;
}
