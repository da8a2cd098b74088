/*
 * Keeps one word of progress per job in a small file, with an exclusive flock marking the record
 * as being worked on. The starting side creates the file and passes its path and the token through
 * environment variables; the started side reads them back and opens a MailRecord, whose single
 * descriptor carries both the lock and the state.
 */
#include "support/mailrecord.h"

#include "support/exceptions.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace ordexa {

namespace {

constexpr char kTokenVariable[] = "POSTIVO_JOB_TOKEN";
constexpr char kRecordVariable[] = "POSTIVO_JOB_RECORD";

// Reads errno, so call it before another system call can overwrite the reason.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

// There is no O_TRUNC: a record already there keeps its word, so an earlier "sent" survives.
void MailRecord::create(const QString& fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, systemError()));
    ::close(fd);
}

MailRecord::MailRecord(const QString& fileName) : m_fileName(fileName) {
    m_fd = ::open(QFile::encodeName(fileName).constData(), O_RDWR | O_CLOEXEC);
    if (m_fd < 0)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, systemError()));
    // A signal can interrupt the wait for the lock, so it is taken up again.
    while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

MailRecord::~MailRecord() {
    ::close(m_fd); // and with it the lock
}

MailRecord::State MailRecord::state() const {
    char text[16] = {};
    const ssize_t length = ::pread(m_fd, text, sizeof text - 1, 0);
    // Trimming drops the line end: "sent\n" gives Sent, while a partial "sen" gives Sending.
    const QByteArray word = QByteArray(text, int(qMax<ssize_t>(length, 0))).trimmed();
    if (word == "sent")
        return State::Sent;
    // Anything else written (a write cut short included) may have reached the server.
    return word.isEmpty() ? State::None : State::Sending;
}

void MailRecord::set(State state) {
    const QByteArray word = state == State::Sent ? "sent\n" : state == State::Sending ? "sending\n" : "";
    // Emptied first, because "sent\n" written over "sending\n" would leave "sent\nng\n", which
    // reads as Sending.
    if (::ftruncate(m_fd, 0) != 0 ||
        ::pwrite(m_fd, word.constData(), size_t(word.size()), 0) != word.size() || ::fsync(m_fd) != 0)
        throw EInOutError(EIO, QStringLiteral("Cannot write \"%1\". %2").arg(m_fileName, systemError()));
}

bool MailRecord::inUse(const QString& fileName) {
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Never waits; a lock gained by this test goes again with the close.
    const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

QProcessEnvironment mailEnvironment(const QString& token, const QString& recordFile) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kTokenVariable), token);
    environment.insert(QString::fromLatin1(kRecordVariable), recordFile);
    return environment;
}

QString mailTokenGiven() {
    return qEnvironmentVariable(kTokenVariable);
}

QString mailRecordGiven() {
    return qEnvironmentVariable(kRecordVariable);
}

} // namespace ordexa
