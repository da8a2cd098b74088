/*
 * Runs the autostart and file-type registration code against a throwaway home folder and reads
 * back the files it leaves there. Each test starts with fresh, empty config and data folders that
 * the environment points to, so results depend on neither the user's settings nor earlier tests.
 * Desktop entries and the defaults list go through a small line parser, the MIME package through
 * an XML reader. Expected values are spelled out in the tests, except that the autostart Exec
 * value is compared with the output of the quoting function, which has a test of its own.
 */
#include "app/desktop/autostart.h"
#include "app/desktop/desktopentry.h"
#include "app/desktop/filetypes.h"
#include "support/exceptions.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>

using namespace ordexa;
using namespace ordexa::desktop;

namespace {

using Groups = QMap<QString, QMap<QString, QString>>;

// A file that is missing or cannot be opened reads as empty, so the comparison in the calling test
// fails instead of the helper.
QByteArray readAll(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The groups of a desktop entry file with their raw (still escaped) values.
Groups readDesktopFile(const QString& fileName) {
    Groups groups;
    QString group;
    for (const QString& line : QString::fromUtf8(readAll(fileName)).split('\n', Qt::SkipEmptyParts)) {
        // Cuts both brackets: "[Desktop Entry]" is 15 characters, and 13 are taken from position
        // 1. Other lines split at the first "=" only, so a value may contain further ones; a
        // repeated key keeps its last value.
        if (line.startsWith('['))
            group = line.mid(1, line.size() - 2);
        else
            groups[group].insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return groups;
}

// Makes the parent folders first, since each test starts with none. A failing QVERIFY leaves only
// this helper: the test is marked as failed, but its caller runs on.
void writeFile(const QString& fileName, const QByteArray& contents) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// The blank in the folder name forces quoting in Exec lines, and the dot in the file name shows
// where the autostart name is cut.
const QString kExecutable = "/opt/Kor Vane/ordexa.bin";

} // namespace

class DesktopIntegrationTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString configHome() const { return m_home->path() + "/config"; }
    QString dataHome() const { return m_home->path() + "/data"; }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each data row. Replacing the
    // pointer deletes the previous folder with all its files, and the variables must then be set
    // anew because the path has changed.
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("HOME", m_home->path().toUtf8());
        qputenv("XDG_CONFIG_HOME", configHome().toUtf8());
        qputenv("XDG_DATA_HOME", dataHome().toUtf8());
    }

    void execLineQuotesWhatTheFormatReserves_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << "/opt/korvane/ordexa" << QStringList() << "/opt/korvane/ordexa";
        QTest::newRow("blank, field code")
            << kExecutable << QStringList({"/E", "%f"}) << "\"/opt/Kor Vane/ordexa.bin\" /E %f";
        // Inside the quotes each dollar, quote and backslash gets a backslash in front: a$b
        // becomes a\$b, and \y becomes \\y.
        QTest::newRow("quote, dollar, backslash")
            << "/opt/a$b/\"x\"\\y" << QStringList({"/N"}) << "\"/opt/a\\$b/\\\"x\\\"\\\\y\" /N";
        // A percent sign in the program path is doubled so that it is not read as a field code,
        // while the %f argument must stay single to be replaced by the file. Without a blank or
        // another reserved character the path stays unquoted.
        QTest::newRow("percent") << "/opt/100%/ordexa" << QStringList({"/S", "%f"})
                                 << "/opt/100%%/ordexa /S %f";
    }
    void execLineQuotesWhatTheFormatReserves() {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QTEST(execLine(program, arguments), "exec");
    }

    void entryValuesAreEscaped() {
        // Escaping of values comes on top of the quoting in an Exec line: the two backslashes in
        // this value are written as four. A leading blank becomes \s, as it would otherwise be
        // lost when the entry is read.
        const QByteArray text =
            desktopEntryText({{"Desktop Entry", {{"Exec", "\"/opt/a\\\\b\""}, {"Comment", " two\nlines"}}}});
        QCOMPARE(text, "[Desktop Entry]\nExec=\"/opt/a\\\\\\\\b\"\nComment=\\stwo\\nlines\n");
    }

    void autostartEntryIsNamedUpToTheFirstDot_data() {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QString>("fileName");
        // The file name is ordexa.bin.x here, and everything from the first dot on is dropped.
        QTest::newRow("two dots") << kExecutable + ".x"
                                  << "ordexa.desktop";
        QTest::newRow("no dot") << "/usr/bin/Lumexa"
                                << "Lumexa.desktop";
        // A leading dot does not count as the first dot, or the name would be empty.
        QTest::newRow("hidden file") << "/opt/.ordexa"
                                     << ".ordexa.desktop";
    }
    void autostartEntryIsNamedUpToTheFirstDot() {
        QFETCH(QString, executable);
        QFETCH(QString, fileName);
        writeAutostartEntry(executable);
        const QString path = configHome() + "/autostart/" + fileName;
        QCOMPARE(autostartEntryPath(executable), path);
        const Groups entry = readDesktopFile(path);
        QCOMPARE(entry["Desktop Entry"]["Type"], "Application");
        // The raw value can be compared directly because none of these paths holds a backslash,
        // which the file would store doubled.
        QCOMPARE(entry["Desktop Entry"]["Exec"], execLine(executable));
    }

    void unwritableAutostartFolderFails() {
        // A plain file in the folder's place blocks its creation whatever rights the test runs
        // with, which removing write permission would not do for root.
        writeFile(configHome() + "/autostart", "not a folder");
        QVERIFY_THROWS_EXCEPTION(EFCreateError, writeAutostartEntry(kExecutable));
    }

    void registrationWritesTheMimeTypes() {
        registerFileTypes(kExecutable);
        QStringList types;
        QXmlStreamReader xml(readAll(dataHome() + "/mime/packages/korvane-ordexa.xml"));
        QString type;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // The type is remembered from the enclosing element, so each comment and glob found
            // inside it is listed with the type it belongs to, in document order.
            if (xml.name() == u"mime-type")
                type = xml.attributes().value("type").toString();
            else if (xml.name() == u"comment")
                types << type + " " + xml.readElementText();
            else if (xml.name() == u"glob")
                types << type + " " + xml.attributes().value("pattern").toString();
        }
        // The loop also ends at a parse error, so this tells a complete document from one that
        // broke off.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QCOMPARE(
            types,
            QStringList(
                {"application/x-ordexa-layout Ordexa Layout file", "application/x-ordexa-layout *.kvf",
                 "application/x-ordexa-xml-data Ordexa Data file", "application/x-ordexa-xml-data *.kvx",
                 "application/x-ordexa-txt-data Ordexa Data file", "application/x-ordexa-txt-data *.kvt"}));
        // The glob index is checked only where the tool that builds it is installed; elsewhere the
        // package file alone counts.
        if (!QStandardPaths::findExecutable("update-mime-database").isEmpty())
            QVERIFY(readAll(dataHome() + "/mime/globs2").contains("application/x-ordexa-layout:*.kvf"));
    }

    void registrationWritesTheDesktopEntries_data() {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("actions"); // id, caption, Exec
        const QString exe = "\"/opt/Kor Vane/ordexa.bin\"";
        // Actions are flat triples, and the first one also supplies the entry's main Exec line.
        QTest::newRow("kvf") << "korvane-ordexa-layout.desktop"
                             << "application/x-ordexa-layout"
                             << "Ordexa Layout"
                             << QStringList({"Edit", "Modify Ordexa Layout", exe + " /E %f", "New",
                                             "New Report", exe + " /N"});
        QTest::newRow("kvx") << "korvane-ordexa-xml-data.desktop"
                             << "application/x-ordexa-xml-data"
                             << "Ordexa XML data"
                             << QStringList({"Show", "Show Ordexa Document", exe + " /S %f"});
        QTest::newRow("kvt") << "korvane-ordexa-txt-data.desktop"
                             << "application/x-ordexa-txt-data"
                             << "Ordexa TXT data"
                             << QStringList({"Show", "Print Ordexa Document", exe + " /S %f"});
    }
    void registrationWritesTheDesktopEntries() {
        QFETCH(QString, fileName);
        QFETCH(QString, mimeType);
        QFETCH(QString, name);
        QFETCH(QStringList, actions);
        registerFileTypes(kExecutable);
        const Groups entry = readDesktopFile(dataHome() + "/applications/" + fileName);
        const auto main = entry["Desktop Entry"];
        QCOMPARE(main["Name"], name);
        QCOMPARE(main["MimeType"], mimeType + ";");
        QCOMPARE(main["Exec"], actions[2]); // opening a file runs the first verb
        QStringList ids;
        // Steps from triple to triple: for kvf, i is 0 and 3, which collects Edit and New and
        // gives "Edit;New;" below.
        for (qsizetype i = 0; i < actions.size(); i += 3) {
            ids << actions[i];
            QCOMPARE(entry["Desktop Action " + actions[i]]["Name"], actions[i + 1]);
            QCOMPARE(entry["Desktop Action " + actions[i]]["Exec"], actions[i + 2]);
        }
        QCOMPARE(main["Actions"], ids.join(';') + ";");
        QCOMPARE(readDesktopFile(configHome() + "/mimeapps.list")["Default Applications"][mimeType],
                 fileName);
    }

    void registrationKeepsTheUsersOtherDefaults() {
        // Covers a default to replace, one to leave alone, and groups before and after the one
        // that changes.
        writeFile(configHome() + "/mimeapps.list",
                  "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                  "[Default Applications]\n"
                  "application/x-ordexa-layout=old.desktop\n"
                  "text/html=firefox.desktop\n\n"
                  "[Removed Associations]\nimage/png=gimp.desktop;\n");
        registerFileTypes(kExecutable);
        // The layout default is replaced where it stands, the two new ones go at the end of their
        // group ahead of the blank line, and the comment, the other groups and their order stay as
        // they were.
        QCOMPARE(QString::fromUtf8(readAll(configHome() + "/mimeapps.list")),
                 "# mine\n[Added Associations]\ntext/plain=gedit.desktop;\n\n"
                 "[Default Applications]\n"
                 "application/x-ordexa-layout=korvane-ordexa-layout.desktop\n"
                 "text/html=firefox.desktop\n"
                 "application/x-ordexa-xml-data=korvane-ordexa-xml-data.desktop\n"
                 "application/x-ordexa-txt-data=korvane-ordexa-txt-data.desktop\n\n"
                 "[Removed Associations]\nimage/png=gimp.desktop;\n");
    }

    void unwritableApplicationsFolderFails() {
        // Blocks only the folder for the desktop entries; the error must reach the caller of the
        // registration.
        writeFile(dataHome() + "/applications", "not a folder");
        QVERIFY_THROWS_EXCEPTION(EFCreateError, registerFileTypes(kExecutable));
    }
};

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(DesktopIntegrationTest)
#include "test_desktopintegration.moc"
