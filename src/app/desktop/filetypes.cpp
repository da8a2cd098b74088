/*
 * Registers the job file kinds with the user's desktop, driven by one table of types. The MIME
 * type string ties the parts together: the glob gives it to files, the desktop entry claims it,
 * and the defaults list maps it to that entry. The files are written first and the cache tools run
 * last, since these read what was written. A further run replaces the package and the entries, so
 * a moved executable is registered by running it again.
 */
#include "app/desktop/filetypes.h"

#include "app/desktop/desktopentry.h"
#include "app/desktop/mimeappslist.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

namespace ordexa::desktop {

namespace {

QString dataHome() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

// The caches only speed the desktop up; without the tool the files alone still work.
void runIfInstalled(const QString& tool, const QString& folder) {
    const QString program = QStandardPaths::findExecutable(tool);
    // This waits for the tool to end and drops its result, so a failing tool does not fail the
    // registration.
    if (!program.isEmpty())
        QProcess::execute(program, {folder});
}

} // namespace

QByteArray mimePackageText() {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("mime-info"));
    // The start tag of mime-info is still open here, so the namespace lands on it and covers the
    // elements inside.
    writer.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    for (const FileType& type : ordexaFileTypes()) {
        writer.writeStartElement(QStringLiteral("mime-type"));
        writer.writeAttribute(QStringLiteral("type"), type.mimeType);
        writer.writeTextElement(QStringLiteral("comment"), type.comment);
        // The empty element takes the attribute that follows and closes itself; the
        // writeEndElement after it closes mime-type. For "kvf" the pattern is "*.kvf".
        writer.writeEmptyElement(QStringLiteral("glob"));
        writer.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + type.extension);
        writer.writeEndElement();
    }
    writer.writeEndDocument();
    return xml;
}

// The type must have at least one verb, as the first supplies the main Exec line. For kvf that
// line ends in "/E %f" and Actions reads "Edit;New;". Each id listed there needs a "Desktop
// Action" group of the same id, so both are built from the same verbs.
QByteArray applicationEntryText(const FileType& type, const QString& executablePath) {
    QStringList actionIds;
    for (const FileTypeVerb& verb : type.verbs)
        actionIds << verb.id;
    // NoDisplay keeps the entry out of the application menus, while it can still open files.
    QList<DesktopEntryGroup> groups{
        {QStringLiteral("Desktop Entry"),
         {{QStringLiteral("Type"), QStringLiteral("Application")},
          {QStringLiteral("Name"), type.name},
          {QStringLiteral("Comment"), type.comment},
          {QStringLiteral("Exec"), execLine(executablePath, type.verbs.first().arguments)},
          {QStringLiteral("MimeType"), type.mimeType + u';'},
          {QStringLiteral("NoDisplay"), QStringLiteral("true")},
          {QStringLiteral("Actions"), actionIds.join(u';') + u';'}}}};
    for (const FileTypeVerb& verb : type.verbs)
        groups.append({QStringLiteral("Desktop Action ") + verb.id,
                       {{QStringLiteral("Name"), verb.caption},
                        {QStringLiteral("Exec"), execLine(executablePath, verb.arguments)}}});
    return desktopEntryText(groups);
}

const QList<FileType>& ordexaFileTypes() {
    // Built at the first call and kept, so the returned reference stays valid. The desktop puts
    // the chosen file's path in place of "%f"; "/N" has none, as a new layout starts without a
    // file. The switches must match those the command line dispatch knows.
    static const QList<FileType> types{
        {QStringLiteral("kvf"),
         QStringLiteral("application/x-ordexa-layout"),
         QStringLiteral("Ordexa Layout"),
         QStringLiteral("Ordexa Layout file"),
         QStringLiteral("korvane-ordexa-layout.desktop"),
         {{QStringLiteral("Edit"),
           QStringLiteral("Modify Ordexa Layout"),
           {QStringLiteral("/E"), QStringLiteral("%f")}},
          {QStringLiteral("New"), QStringLiteral("New Report"), {QStringLiteral("/N")}}}},
        {QStringLiteral("kvx"),
         QStringLiteral("application/x-ordexa-xml-data"),
         QStringLiteral("Ordexa XML data"),
         QStringLiteral("Ordexa Data file"),
         QStringLiteral("korvane-ordexa-xml-data.desktop"),
         {{QStringLiteral("Show"),
           QStringLiteral("Show Ordexa Document"),
           {QStringLiteral("/S"), QStringLiteral("%f")}}}},
        {QStringLiteral("kvt"),
         QStringLiteral("application/x-ordexa-txt-data"),
         QStringLiteral("Ordexa TXT data"),
         QStringLiteral("Ordexa Data file"),
         QStringLiteral("korvane-ordexa-txt-data.desktop"),
         {{QStringLiteral("Show"),
           QStringLiteral("Print Ordexa Document"),
           {QStringLiteral("/S"), QStringLiteral("%f")}}}},
    };
    return types;
}

QString mimePackagePath() {
    return dataHome() + QStringLiteral("/mime/packages/korvane-ordexa.xml");
}

QString applicationEntryPath(const FileType& type) {
    return dataHome() + QStringLiteral("/applications/") + type.desktopFile;
}

QString mimeAppsListPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mimeapps.list");
}

void registerFileTypes(const QString& executablePath) {
    writeDesktopFile(mimePackagePath(), mimePackageText());
    QList<std::pair<QString, QString>> defaults;
    for (const FileType& type : ordexaFileTypes()) {
        writeDesktopFile(applicationEntryPath(type), applicationEntryText(type, executablePath));
        // The list names an entry by its file name, not by its full path.
        defaults.append({type.mimeType, type.desktopFile});
    }
    setDefaultApplications(mimeAppsListPath(), defaults);
    runIfInstalled(QStringLiteral("update-mime-database"), dataHome() + QStringLiteral("/mime"));
    runIfInstalled(QStringLiteral("update-desktop-database"), dataHome() + QStringLiteral("/applications"));
}

} // namespace ordexa::desktop
