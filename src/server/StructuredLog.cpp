#include "server/StructuredLog.h"

#include "data/json/Json.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

namespace blocks::server {

void UseStructuredLog() {
    auto logger = spdlog::stderr_logger_mt("blocks-scores");
    logger->set_pattern("{\"time\":\"%Y-%m-%dT%H:%M:%S.%fZ\",\"level\":\"%l\",%v}", spdlog::pattern_time_type::utc);
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
}

void LogEvent(std::string_view level, std::string_view event, nlohmann::json fields) {
    fields["event"] = event;
    auto text = json::Dump(fields);
    // The pattern opens the object; the fields follow without their own opening brace.
    std::string_view members(text);
    members.remove_prefix(1);
    auto levelValue = spdlog::level::from_str(std::string(level));
    spdlog::log(levelValue, "{}", members.substr(0, members.size() - 1));
}

}  // namespace blocks::server
