/*
 * Reads the CPU clock of the calling thread in microseconds and subtracts the measured cost of a
 * reading from intervals.
 */
#include "sim/ThreadClock.h"

#include <time.h>

#include <algorithm>

namespace blocks::sim::ThreadClock {

double NowMicros() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

double OverheadMicros() {
    // The first call measures; later calls reuse that value.
    static const double overhead = [] {
        double smallest = 1e9;
        for (int i = 0; i < 200; ++i) {
            const double start = NowMicros();
            smallest = std::min(smallest, NowMicros() - start);
        }
        return smallest;
    }();
    return overhead;
}

double Elapsed(double startMicros, double endMicros) {
    // Readings 100 and 130 with an overhead of 2 give 28.
    return std::max(0.0, endMicros - startMicros - OverheadMicros());
}

}  // namespace blocks::sim::ThreadClock
