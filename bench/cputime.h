#pragma once

#include <ctime>

// The process's CPU time in seconds. Benchmarks measure it rather than wall time: on a shared
// machine wall time would measure the others.
inline double cpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }
