/*
 * Starts a child with posix_spawn, its standard output tied to a pipe, and polls it with wait4
 * until it ends. Thread counts are sampled from /proc during the polling; CPU time and peak memory
 * come from the kernel's accounting at exit, and the output is read last.
 */
#include "childrun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

int threadsOf(pid_t pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

namespace {

// The pointers refer to the buffers of the given list, which must outlive them and stay unchanged.
// The closing null marks the end for posix_spawn.
std::vector<char*> cStrings(const QList<QByteArray>& texts) {
    std::vector<char*> pointers;
    for (const QByteArray& text : texts)
        pointers.push_back(const_cast<char*>(text.constData()));
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildRun runChild(const QString& program, const QStringList& arguments, const QStringList& environment) {
    ChildRun run;
    QList<QByteArray> argv{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        argv << argument.toLocal8Bit();
    QList<QByteArray> envp;
    for (char** entry = environ; *entry; ++entry)
        envp << QByteArray(*entry);
    for (const QString& entry : environment)
        envp << entry.toLocal8Bit();
    std::vector<char*> argPointers = cStrings(argv);
    std::vector<char*> envPointers = cStrings(envp);

    int out[2];
    if (::pipe(out) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    // No PATH search takes place, so the program must be given as a path.
    const int spawned =
        posix_spawn(&pid, argPointers[0], &actions, nullptr, argPointers.data(), envPointers.data());
    // The parent must drop its write end too, or readAll below would wait for an end of file that
    // never comes.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        std::fprintf(stderr, "cannot start %s\n", argPointers[0]);
        return run;
    }
    // The child's few lines fit the pipe; its thread count is sampled while it runs.
    int status = 0;
    rusage usage{};
    // Nothing reads the pipe until the child exits, so one that filled it would block and keep
    // this loop running. Thread peaks between two samples go unseen.
    while (::wait4(pid, &status, WNOHANG, &usage) == 0) {
        run.threads = std::max(run.threads, threadsOf(pid));
        QThread::msleep(5);
    }
    run.wallSeconds = wall.nsecsElapsed() / 1e9;
    QFile output;
    if (output.open(out[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        run.output = QString::fromLocal8Bit(output.readAll()).trimmed();
    // A child ended by a signal reports -1, as does one that never started.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
    // Linux gives ru_maxrss in kilobytes.
    run.peakMegabytes = usage.ru_maxrss / 1024.0;
    return run;
}
