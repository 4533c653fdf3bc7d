#pragma once

#include <ctime>

/// Processor time of this thread, which other work on the machine changes less than wall time.
inline double threadSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + 1e-9 * static_cast<double>(time.tv_nsec);
}

template <typename Operation>
double secondsOf(Operation operation) {
    const double start = threadSeconds();
    operation();
    return threadSeconds() - start;
}
