#pragma once
// Leaderboard spans: all time, the current week (from Monday 00:00 UTC) and the current day (UTC).
#include "server/ScoreStore.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace blocks::server {

enum class Span { All, Week, Day };

std::optional<Span> SpanFromName(std::string_view name);

// The period key of a span at a time (microseconds since the epoch).
PeriodKey PeriodOf(Span span, std::int64_t nowMicros);

// The keys a report updates, all time first.
std::vector<PeriodKey> PeriodsAt(std::int64_t nowMicros);

// Seconds a period key is still read after it began; 0 for all time.
std::int64_t PeriodLifetimeSeconds(const PeriodKey& period);

}  // namespace blocks::server
