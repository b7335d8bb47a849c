#pragma once

// Timestamps of the way from the launch through the intro to the main menu,
// on standard error when ORBIKA_TRACE_START is set: the monotonic clock in
// nanoseconds, the clock a launcher measuring the start reads too.

#include <cstdio>
#include <cstdlib>
#include <ctime>

inline void traceStart(const char* step)
{
    static const bool on = std::getenv("ORBIKA_TRACE_START") != nullptr;
    if (!on)
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::fprintf(stderr, "start %lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, step);
    std::fflush(stderr);
}
