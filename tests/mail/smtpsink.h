#pragma once

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

// The loopback SMTP server of smtpsink.py: every message it takes lands in `folder` (<n>.eml,
// <n>.json with its headers and parts); it answers 550 for the refused recipient.
class SmtpSink {
public:
    // Empty when it is running, else why not (python3-aiosmtpd missing, or it did not start).
    QString start(const QString& folder, const QString& refused = QStringLiteral("geweigerd@example.org")) {
        const QString python = pythonWithAiosmtpd();
        if (python.isEmpty())
            return QStringLiteral("python3 with aiosmtpd is not installed (Debian package python3-aiosmtpd)");
        m_folder = folder;
        m_server.start(python, {QStringLiteral(SMTP_SINK), folder, refused});
        if (!m_server.waitForStarted())
            return QStringLiteral("smtpsink.py did not start");
        while (!m_server.canReadLine())
            if (!m_server.waitForReadyRead(30000))
                return QString::fromUtf8(m_server.readAllStandardError());
        const QByteArray ready = m_server.readLine().trimmed();
        if (!ready.startsWith("PORT "))
            return QString::fromUtf8(ready);
        m_address = QStringLiteral("127.0.0.1:") + QString::fromLatin1(ready.mid(5));
        return {};
    }

    ~SmtpSink() {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.closeWriteChannel();
        if (!m_server.waitForFinished())
            m_server.kill();
    }

    // host:port
    QString address() const { return m_address; }
    // The files of the messages taken so far, oldest first.
    QStringList messages() const {
        QStringList files = QDir(m_folder).entryList({QStringLiteral("*.json")}, QDir::Files);
        std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
            return a.section(u'.', 0, 0).toInt() < b.section(u'.', 0, 0).toInt();
        });
        for (QString& file : files)
            file = m_folder + u'/' + file;
        return files;
    }

    // How many of the messages taken so far have this subject.
    int countWithSubject(const QString& subject) const {
        int count = 0;
        for (const QString& file : messages()) {
            QFile message(file);
            if (message.open(QIODevice::ReadOnly) &&
                QJsonDocument::fromJson(message.readAll())[QStringLiteral("subject")].toString() == subject)
                ++count;
        }
        return count;
    }

private:
    // A python3 that can import aiosmtpd: the one on PATH may be a private installation without it.
    static QString pythonWithAiosmtpd() {
        for (const QString& python : {QStandardPaths::findExecutable(QStringLiteral("python3")),
                                      QStringLiteral("/usr/bin/python3")}) {
            if (python.isEmpty())
                continue;
            QProcess probe;
            probe.start(python, {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
            if (probe.waitForFinished() && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0)
                return python;
        }
        return {};
    }

    QProcess m_server;
    QString m_folder;
    QString m_address;
};
