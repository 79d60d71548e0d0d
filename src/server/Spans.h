#pragma once
// Leaderboard spans: all time, the current week (from Monday 00:00 UTC), the current day (UTC)
// and, read only, the day before it (its final ranking).
#include "server/ScoreStore.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace blocks::server {

enum class Span { All, Week, Day, Yesterday };

std::optional<Span> SpanFromName(std::string_view name);

// The period key of a span at a time (microseconds since the epoch).
PeriodKey PeriodOf(Span span, std::int64_t nowMicros);

// Days since the epoch (UTC) at a time, and the seconds left until the next day begins.
std::int64_t DayAt(std::int64_t nowMicros);
std::int64_t SecondsToNextDay(std::int64_t nowMicros);

// The keys a report updates, all time first.
std::vector<PeriodKey> PeriodsAt(std::int64_t nowMicros);

// Seconds a period key is still read after it began; 0 for all time.
std::int64_t PeriodLifetimeSeconds(const PeriodKey& period);

}  // namespace blocks::server
