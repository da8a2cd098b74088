#pragma once

#include <QString>
#include <QStringList>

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

// Extra environment entries ("NAME=value") come on top of this process's environment.
ChildRun runChild(const QString& program, const QStringList& arguments, const QStringList& environment = {});
