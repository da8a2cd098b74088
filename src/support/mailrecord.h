#pragma once

#include <QProcessEnvironment>
#include <QString>

namespace ordexa {

// What the mail program records of one job's mail, in a file beside the job's record that the
// program starting it names: "sending" before it talks to the server, "sent" once the server took
// the message. It holds a lock on the file while it works on it. So after any stop, a job taken
// again knows whether its mail went out, and a mail program started again for it sends nothing
// twice.
class MailRecord {
public:
    enum class State { None, Sending, Sent };

    // Made empty by the program that starts the mail program, before it starts it: a mail
    // program finds no record once the job is finished. EFCreateError when it cannot be made.
    static void create(const QString& fileName);
    // Opens the record and waits until no other mail program works on it. EFOpenError when there
    // is none.
    explicit MailRecord(const QString& fileName);
    ~MailRecord();
    MailRecord(const MailRecord&) = delete;
    MailRecord& operator=(const MailRecord&) = delete;

    State state() const;
    // On the disk before it returns. EInOutError when it cannot be written.
    void set(State state);

    // Whether a mail program works on the record now.
    static bool inUse(const QString& fileName);

private:
    QString m_fileName;
    int m_fd = -1;
};

// The environment of a mail program that is to record the job's mail in `recordFile` and derive
// the message's identity from `token`.
QProcessEnvironment mailEnvironment(const QString& token, const QString& recordFile);
// What a mail program was given by mailEnvironment; empty when it was started without.
QString mailTokenGiven();
QString mailRecordGiven();

} // namespace ordexa
