// Writes the desktop files the package installs for every user: the MIME types of the job files,
// the entries that open them, and a menu entry for each program. Run at install time with the
// folder the programs are installed in, so every Exec line names them where they are.
#include "app/desktop/desktopentry.h"
#include "app/desktop/filetypes.h"
#include "support/exceptions.h"

#include <QDir>
#include <cstdio>

using namespace ordexa;
using namespace ordexa::desktop;

namespace {

QByteArray launcherEntry(const QString& executablePath, const QString& name, const QString& comment) {
    return desktopEntryText({{QStringLiteral("Desktop Entry"),
                              {{QStringLiteral("Type"), QStringLiteral("Application")},
                               {QStringLiteral("Name"), name},
                               {QStringLiteral("Comment"), comment},
                               {QStringLiteral("Exec"), execLine(executablePath)},
                               {QStringLiteral("Icon"), QStringLiteral("printer")},
                               {QStringLiteral("Terminal"), QStringLiteral("false")},
                               {QStringLiteral("Categories"), QStringLiteral("Office;")}}}});
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BINDIR OUTDIR\n", argv[0]);
        return 2;
    }
    const QString binDir = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    const QString ordexa = binDir + QStringLiteral("/ordexa");
    try {
        writeDesktopFile(out.filePath(QStringLiteral("mime/packages/korvane-ordexa.xml")), mimePackageText());
        for (const FileType& type : ordexaFileTypes())
            writeDesktopFile(out.filePath(QStringLiteral("applications/") + type.desktopFile),
                             applicationEntryText(type, ordexa));
        writeDesktopFile(out.filePath(QStringLiteral("applications/korvane-ordexa.desktop")),
                         launcherEntry(ordexa, QStringLiteral("Ordexa"),
                                       QStringLiteral("Prints the jobs dropped into the import folder")));
        writeDesktopFile(
            out.filePath(QStringLiteral("applications/korvane-lumexa.desktop")),
            launcherEntry(binDir + QStringLiteral("/lumexa"), QStringLiteral("Lumexa"),
                          QStringLiteral("Makes and mails a PDF of each job dropped into the import "
                                         "folder")));
    } catch (const Exception& error) {
        std::fprintf(stderr, "%s\n", qPrintable(error.message()));
        return 1;
    }
    return 0;
}
