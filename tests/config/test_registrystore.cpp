/*
 * Checks a registry store that keeps each key in a readable text file below the user's
 * configuration folder. Most tests use the key in m_key: they write through the store and look at
 * the file, or put a file there with writeFile and see what the store makes of it. The store finds
 * its folder through XDG_CONFIG_HOME, so init sets that variable to an emptied temporary folder
 * before each test. Two tests go beyond a single store, one with TzrRegIni on the same file and
 * one with a second hive.
 */
#include "config/registrystorage.h"
#include "config/registrystore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa;

class TestRegistryStore : public QObject {
    Q_OBJECT

    QTemporaryDir m_config;
    // The file path is this key in lower case, while the header in the file and the names from
    // subKeys keep the spelling given here.
    const QString m_key = QStringLiteral("\\SOFTWARE\\Korvane\\Ordexa\\Setup");

    // Creates the folders on the way and closes the file on return, so the bytes are on disk
    // before a store reads them. A failed QVERIFY leaves just this helper; the calling test runs
    // on.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private Q_SLOTS:
    // Setting the variable each time also undoes staleTemporaryFilesAreRemoved, which points it at
    // a folder of its own.
    void init() {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        QDir(m_config.path()).removeRecursively();
        QDir().mkpath(m_config.path());
    }

    void valuesLiveInOneReadableFilePerKey() {
        RegistryStore store;
        store.writeString(m_key, QStringLiteral("ImportPath_TEXT"), QStringLiteral("/tmp/x \"quoted\"\\"));
        store.writeString(m_key, QStringLiteral("ToonFoutmeldingen_CHECKED"), QStringLiteral("1"));
        // Key and value names are matched without regard to case. This write therefore replaces
        // the data of the first one, and the file keeps that value's place and its first spelling,
        // ImportPath_TEXT.
        store.writeString(QStringLiteral("\\software\\korvane\\ordexa\\SETUP"),
                          QStringLiteral("importpath_text"), QStringLiteral("/jobs"));
        const QString file =
            m_config.path() +
            QStringLiteral("/korvane-registry/HKEY_CURRENT_USER/software/korvane/ordexa/setup.reg");
        QCOMPARE(store.keyFile(m_key), file);
        QFile text(file);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(text.readAll(), QByteArray("[\\SOFTWARE\\Korvane\\Ordexa\\Setup]\n"
                                            "\"ImportPath_TEXT\"=\"/jobs\"\n"
                                            "\"ToonFoutmeldingen_CHECKED\"=\"1\"\n"));
        // The file is called setup.reg, so the capital in Setup cannot come from the file name.
        QCOMPARE(store.subKeys(QStringLiteral("\\SOFTWARE\\Korvane\\Ordexa")),
                 QStringList{QStringLiteral("Setup")});
    }

    void specialCharactersRoundTrip() {
        RegistryStore store;
        // Values take one line each, so the line breaks have to be escaped, and so do the quote
        // and the backslash that the format itself uses. The name holds an equals sign and a
        // quote, which must not end it early.
        const QString value = QStringLiteral("a\"b\\c\nd\re=\u00E9");
        store.writeString(m_key, QStringLiteral("Name with = and \""), value);
        const auto key = store.readKey(m_key);
        QCOMPARE(key.values.size(), size_t(1));
        QCOMPARE(key.values[0].name, QStringLiteral("Name with = and \""));
        QCOMPARE(key.values[0].data, value);
        QVERIFY(key.problems.isEmpty());
    }

    void keyNamesCannotLeaveTheHive() {
        RegistryStore store;
        const QString file = store.keyFile(QStringLiteral("\\SOFTWARE\\..\\..\\a/b"));
        // The slash after the folder matters: without it, a neighbouring folder whose name merely
        // begins the same would pass.
        QVERIFY2(file.startsWith(store.hiveFolder() + u'/'), qPrintable(file));
        QVERIFY(!file.contains(QStringLiteral("/../")));
        // The changed path must also be stable: a write and a read of the same odd key name have
        // to meet in the same file.
        store.writeString(QStringLiteral("\\SOFTWARE\\..\\a/b"), QStringLiteral("x"), QStringLiteral("1"));
        QCOMPARE(store.readKey(QStringLiteral("\\SOFTWARE\\..\\a/b")).values.size(), size_t(1));
    }

    void handEditedFileLoadsWhatItCan() {
        RegistryStore store;
        writeFile(store.keyFile(m_key), "[\\SOFTWARE\\Korvane\\Ordexa\\Setup]\n"
                                        "\"Good\"=\"yes\"\n"
                                        "\"Broken=\"no end\n"
                                        "\"Count\"=dword:0000001f\n"
                                        "\"Blob\"=hex:01,02\n"
                                        "garbage\n");
        const auto key = store.readKey(m_key);
        QCOMPARE(key.values.size(), size_t(3));
        QCOMPARE(key.values[0].data, QStringLiteral("yes"));
        QCOMPARE(key.values[1].type, RegistryStore::ValueType::DWord);
        // A dword is written in hexadecimal and read as decimal text: 1f is 1 * 16 + 15 = 31.
        QCOMPARE(key.values[1].data, QStringLiteral("31"));
        QCOMPARE(key.values[2].type, RegistryStore::ValueType::Other);
        QCOMPARE(key.problems.size(), 2);
        QVERIFY(key.problems[0].contains(QStringLiteral("line 3")));

        // A write keeps what was readable, the other types as they were.
        store.writeString(m_key, QStringLiteral("New"), QStringLiteral("v"));
        const auto rewritten = store.readKey(m_key);
        // The three readable values plus the new one. The two broken lines are not carried over,
        // so reading the rewritten file reports no problems.
        QCOMPARE(rewritten.values.size(), size_t(4));
        QCOMPARE(rewritten.values[1].type, RegistryStore::ValueType::DWord);
        QCOMPARE(rewritten.values[2].raw, QStringLiteral("hex:01,02"));
        QVERIFY(rewritten.problems.isEmpty());
    }

    void deleteKeyRemovesItAndBelow() {
        RegistryStore store;
        store.writeString(m_key, QStringLiteral("a"), QStringLiteral("1"));
        store.writeString(m_key + QStringLiteral("\\Sub"), QStringLiteral("b"), QStringLiteral("2"));
        QVERIFY(store.deleteKey(m_key));
        QVERIFY(!store.keyExists(m_key));
        QVERIFY(!store.keyExists(m_key + QStringLiteral("\\Sub")));
        // A second delete finds nothing and returns false. Reading the deleted key gives an empty
        // list of values rather than a failure.
        QVERIFY(!store.deleteKey(m_key));
        QVERIFY(store.readKey(m_key).values.empty());
    }

    // A write that changes nothing leaves the key's file as it is (here: with a comment that a
    // rewrite would drop); one that changes a value rewrites it. A saved list likewise.
    void keyIsWrittenOnlyWhenItsValuesChange() {
        RegistryStore store;
        const QByteArray text = "[\\SOFTWARE\\Korvane\\Ordexa\\Setup]\n; by hand\n\"Path_TEXT\"=\"/jobs\"\n"
                                "\"Duplex_ITEMS_0\"=\"a\"\n";
        writeFile(store.keyFile(m_key), text);
        // Opens the file anew at each call, so it sees what is on disk now. If the file cannot be
        // opened it returns nothing, and the comparison with text fails.
        const auto fileText = [&] {
            QFile file(store.keyFile(m_key));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        // The name differs in case only and the data is the same, which does not count as a
        // change.
        store.writeString(m_key, QStringLiteral("path_text"), QStringLiteral("/jobs"));
        TzrRegIni ini;
        // Open takes the path below \SOFTWARE, so with the section Setup this object works on the
        // same file as m_key.
        ini.Open(QStringLiteral("Korvane\\Ordexa"));
        ini.WriteStrings(QStringLiteral("Setup"), QStringLiteral("Duplex_ITEMS"), {QStringLiteral("a")});
        QCOMPARE(fileText(), text);
        ini.WriteStrings(QStringLiteral("Setup"), QStringLiteral("Duplex_ITEMS"), {QStringLiteral("b")});
        QVERIFY(!fileText().contains("; by hand"));
        // The rewrite for the list must also carry over Path_TEXT, which is not part of it.
        QCOMPARE(ini.ReadString(QStringLiteral("Setup"), QStringLiteral("Duplex_ITEMS_0"), {}),
                 QStringLiteral("b"));
        QCOMPARE(ini.ReadString(QStringLiteral("Setup"), QStringLiteral("Path_TEXT"), {}),
                 QStringLiteral("/jobs"));
    }

    // The temporary files of key writes that a stop cut short go with the first write of the
    // next program; other files stay.
    void staleTemporaryFilesAreRemoved() {
        QTemporaryDir config; // a hive this process has not written yet
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        RegistryStore store;
        const QString key = store.keyFile(m_key);
        // A leftover is named like a key file plus a dot and six characters. Neither of the two
        // has its key file beside it, and notes.txt shows that other names are spared.
        writeFile(key + QStringLiteral(".Ab12Cd"), "[\\SOFTWARE\\Korvane");
        writeFile(QFileInfo(key).path() + QStringLiteral("/kvx.reg.x9Y8z7"), "");
        writeFile(QFileInfo(key).path() + QStringLiteral("/notes.txt"), "keep");
        // Writes to a key in another folder than the leftovers, so the clean-up has to cover more
        // than the folder being written.
        store.writeString(QStringLiteral("\\SOFTWARE\\Korvane\\Lumexa\\Setup"), QStringLiteral("a"),
                          QStringLiteral("1"));
        QVERIFY(!QFileInfo::exists(key + QStringLiteral(".Ab12Cd")));
        QVERIFY(!QFileInfo::exists(QFileInfo(key).path() + QStringLiteral("/kvx.reg.x9Y8z7")));
        QVERIFY(QFileInfo::exists(QFileInfo(key).path() + QStringLiteral("/notes.txt")));
    }

    void hivesAreSeparate() {
        RegistryStore user;
        // The same key path in the other hive is a separate file, so a value written for the user
        // does not show up here.
        RegistryStore machine(RegistryHive::LocalMachine);
        user.writeString(m_key, QStringLiteral("a"), QStringLiteral("user"));
        QVERIFY(machine.readKey(m_key).values.empty());
        QVERIFY(machine.keyFile(m_key).contains(QStringLiteral("HKEY_LOCAL_MACHINE")));
    }
};

// The store needs no widgets, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestRegistryStore)
#include "test_registrystore.moc"
