#pragma once
// CPU time of the calling thread, so a slow deal can be told from a busy machine: time the
// thread spent waiting for a core is not counted.
namespace blocks::sim::ThreadClock {

// Microseconds of CPU time this thread has used so far.
double NowMicros();

// What two back-to-back readings cost (the smallest of many tries). Reading this clock is a
// system call, which on some machines costs as much as a whole deal; intervals subtract it.
double OverheadMicros();

// CPU microseconds between two readings, less the cost of reading the clock (never negative).
double Elapsed(double startMicros, double endMicros);

}  // namespace blocks::sim::ThreadClock
