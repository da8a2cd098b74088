#include "app/core/servingnodes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace ordexa::app;

// The tray's list of the machines that serve a shared import folder, read from the folder's claim
// folders as the services leave them.
class TestServingNodes : public QObject {
    Q_OBJECT

    QTemporaryDir m_import;
    const QDateTime m_now = QDateTime::currentDateTime().addSecs(-3600);

    // A service's claim folder with its heartbeat written `ago` seconds before now (none when
    // negative) and `jobs` claimed jobs beside its lock file.
    void service(const QString& node, int ago, int jobs) const {
        const QString folder = m_import.filePath(".claims/" + node);
        QDir().mkpath(folder);
        for (const QString& name : QStringList{".locks", "notes.txt"})
            QFile(folder + '/' + name).open(QIODevice::WriteOnly);
        for (int n = 1; n <= jobs; ++n) {
            QFile job(folder + QString("/J%1.kvx").arg(n));
            job.open(QIODevice::WriteOnly);
            job.write("<job/>");
        }
        if (ago < 0)
            return;
        QFile heartbeat(folder + "/.heartbeat");
        heartbeat.open(QIODevice::WriteOnly);
        heartbeat.write(node.toUtf8() + '\n');
        heartbeat.flush();
        heartbeat.setFileTime(m_now.addSecs(-ago), QFileDevice::FileModificationTime);
    }

private Q_SLOTS:
    void initTestCase() {
        service("alfa", 2, 2);
        service("bravo", 100, 1);
        service("charlie", -1, 0);
        service(QSysInfo::machineHostName(), 0, 0);
    }

    void linesPerMachine_data() {
        QTest::addColumn<QString>("ownNode");
        QTest::addColumn<QString>("marked"); // the one named this machine's
        QTest::newRow("named") << " alfa "
                               << "alfa";
        QTest::newRow("host name") << "" << QSysInfo::machineHostName();
    }

    void linesPerMachine() {
        QFETCH(QString, ownNode);
        QFETCH(QString, marked);
        const QString gone = m_now.addSecs(-100).toString(Qt::ISODate);
        QStringList expected{"alfa: hartslag 2 s geleden, 2 jobs", "bravo: weg sinds " + gone + ", 1 job",
                             "charlie: geen hartslag, 0 jobs",
                             QSysInfo::machineHostName() + ": hartslag 0 s geleden, 0 jobs"};
        expected.sort();
        for (QString& line : expected)
            if (line.startsWith(marked + ':'))
                line.insert(marked.size(), " (deze machine)");
        QStringList lines = servingNodeLines(m_import.path(), ownNode, 30000, m_now);
        lines.sort(); // in the folder's name order, which for the host name depends on the locale
        QCOMPARE(lines, expected);
    }

    // `ordexa-tool nodes FOLDER` lists the same services: name, last heartbeat, jobs claimed.
    void toolListsTheServices() {
        QProcess tool;
        tool.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", {"nodes", m_import.path()});
        QVERIFY(tool.waitForFinished(30000));
        QCOMPARE(tool.exitCode(), 0);
        QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        lines.replaceInStrings(QRegularExpression("\\(\\d+ s ago\\)"), "(N s ago)");
        const auto iso = [this](int ago) { return m_now.addSecs(-ago).toString(Qt::ISODate); };
        QStringList expected{"alfa  " + iso(2) + " (N s ago)  2 jobs claimed",
                             "bravo  " + iso(100) + " (N s ago)  1 job claimed",
                             "charlie  no heartbeat  0 jobs claimed",
                             QSysInfo::machineHostName() + "  " + iso(0) + " (N s ago)  0 jobs claimed"};
        expected.sort();
        lines.sort();
        QCOMPARE(lines, expected);

        QProcess wrong;
        wrong.start(ORDEXA_BINARY_DIR "/bin/ordexa-tool", {"nodes", m_import.filePath("nowhere")});
        QVERIFY(wrong.waitForFinished(30000));
        QCOMPARE(wrong.exitCode(), 1);
        QVERIFY(wrong.readAllStandardError().contains("is not a folder"));
    }

    void folderNobodyServedListsNone() {
        const QTemporaryDir empty;
        QCOMPARE(servingNodeLines(empty.path(), "alfa", 30000, m_now), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestServingNodes)
#include "test_servingnodes.moc"
