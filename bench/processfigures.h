#pragma once

#include "childrun.h"

#include <sys/resource.h>
#include <unistd.h>

// What the benchmark's own process used: its peak memory (resident set) and the threads it runs.

inline double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

inline int threadCount() {
    return threadsOf(::getpid());
}
