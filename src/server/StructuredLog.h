#pragma once
// The service's log: one JSON object per line on standard error, so collectors need no parser.
#include <nlohmann/json.hpp>

#include <string_view>

namespace blocks::server {

// Lines are buffered and written at least every second; FlushLog writes what is pending.
void UseStructuredLog();
void FlushLog();

// {"time": ..., "level": ..., "event": EVENT, ...fields}
void LogEvent(std::string_view level, std::string_view event, nlohmann::json fields = nlohmann::json::object());

}  // namespace blocks::server
