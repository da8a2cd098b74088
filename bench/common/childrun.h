#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

// Runs a program to its end and measures it as the operating system saw it: CPU time of all its
// threads, peak memory (resident set) and the most threads it ran at once.
struct ChildRun {
    int exitCode = -1;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    double peakMegabytes = 0;
    int threads = 0;
    QString output; // standard output, trimmed
};

// The threads a running process has now; 0 when that cannot be read.
int threadsOf(pid_t pid);

// Extra environment entries ("NAME=value") come on top of this process's environment.
ChildRun runChild(const QString& program, const QStringList& arguments, const QStringList& environment = {});
