/*
 * Turns a time in microseconds into a UTC day number and from it the leaderboard period keys.
 * PeriodOf gets the day from DayAt, and PeriodsAt calls PeriodOf, so the keys share one day
 * boundary. Yesterday has a key but is not among those a report updates.
 */
#include "server/Spans.h"

namespace blocks::server {
namespace {

constexpr std::int64_t kMicrosPerDay = 86'400'000'000;
// 1970-01-01 was a Thursday; days since the epoch plus this, modulo 7, counts from Monday.
constexpr std::int64_t kThursdayOffset = 3;

// Rounds down where plain division rounds toward zero: one microsecond before the epoch is day -1,
// not 0.
std::int64_t FloorDiv(std::int64_t value, std::int64_t divisor) {
    auto quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

std::optional<Span> SpanFromName(std::string_view name) {
    if (name == "all") return Span::All;
    if (name == "week") return Span::Week;
    if (name == "day") return Span::Day;
    if (name == "yesterday") return Span::Yesterday;
    return std::nullopt;
}

std::int64_t DayAt(std::int64_t nowMicros) { return FloorDiv(nowMicros, kMicrosPerDay); }

std::int64_t SecondsToNextDay(std::int64_t nowMicros) {
    const std::int64_t intoDay = nowMicros - DayAt(nowMicros) * kMicrosPerDay;
    // Rounds up, so the answer runs from 1 to 86,400 and is never 0.
    return (kMicrosPerDay - intoDay + 999'999) / 1'000'000;
}

PeriodKey PeriodOf(Span span, std::int64_t nowMicros) {
    auto day = DayAt(nowMicros);
    switch (span) {
        case Span::All: return "all";
        // The key holds the week's Monday: day 10 gives (10 + 3) % 7 = 6, so "w4". The added 7
        // keeps the remainder from going negative before the epoch.
        case Span::Week: return "w" + std::to_string(day - ((day + kThursdayOffset) % 7 + 7) % 7);
        case Span::Day: return "d" + std::to_string(day);
        case Span::Yesterday: return "d" + std::to_string(day - 1);
    }
    return "all";
}

std::vector<PeriodKey> PeriodsAt(std::int64_t nowMicros) {
    return {PeriodOf(Span::All, nowMicros), PeriodOf(Span::Week, nowMicros), PeriodOf(Span::Day, nowMicros)};
}

std::int64_t PeriodLifetimeSeconds(const PeriodKey& period) {
    if (period.starts_with('w')) return 8 * 86'400;
    // Covers the day itself and the next one, when it is read as yesterday.
    if (period.starts_with('d')) return 2 * 86'400;
    return 0;
}

}  // namespace blocks::server
