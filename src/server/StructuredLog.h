#pragma once
// The service's log: one JSON object per line on standard error, so collectors need no parser.
#include <nlohmann/json.hpp>

#include <string_view>

namespace blocks::server {

void UseStructuredLog();

// {"time": ..., "level": ..., "event": EVENT, ...fields}
void LogEvent(std::string_view level, std::string_view event, nlohmann::json fields = nlohmann::json::object());

}  // namespace blocks::server
