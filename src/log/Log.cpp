/*
 * Sets up spdlog's default logger: its output stream, level and extra sinks. Sinks belong to the
 * logger object, so UseStandardError, which swaps that object, has to run before AddFileSink or a
 * Capture; sinks added earlier would stay on the old logger.
 */
#include "log/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace blocks::log {

void UseStandardError() {
    auto level = spdlog::get_level();
    // spdlog throws when a name is registered twice, so this can run once per process.
    spdlog::set_default_logger(spdlog::stderr_color_mt("blocks"));
    spdlog::set_level(level);
}

bool SetLevel(std::string_view levelName) {
    static constexpr std::pair<std::string_view, spdlog::level::level_enum> kLevels[] = {
        {"trace", spdlog::level::trace}, {"debug", spdlog::level::debug},
        {"info", spdlog::level::info},   {"warn", spdlog::level::warn},
        {"error", spdlog::level::err},   {"off", spdlog::level::off},
    };
    for (const auto& [name, level] : kLevels) {
        if (name == levelName) {
            spdlog::set_level(level);
            return true;
        }
    }
    return false;
}

void AddFileSink(const std::string& path) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    spdlog::default_logger()->sinks().push_back(std::move(sink));
}

struct Capture::Sink : spdlog::sinks::base_sink<std::mutex> {
    std::vector<std::string> lines;
    mutable std::mutex linesMutex;

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        // base_sink already serialises the writers with its own mutex; this one guards against
        // Lines and Count reading meanwhile.
        std::lock_guard lock(linesMutex);
        // The payload is the bare message, without time or level.
        lines.emplace_back(message.payload.data(), message.payload.size());
    }
    void flush_() override {}
};

Capture::Capture() : _sink(std::make_shared<Sink>()), _previousLevel(spdlog::get_level()) {
    spdlog::default_logger()->sinks().push_back(_sink);
    // Lets debug and trace lines through as well; the destructor puts the old level back.
    spdlog::set_level(spdlog::level::trace);
}

Capture::~Capture() {
    auto& sinks = spdlog::default_logger()->sinks();
    std::erase(sinks, std::static_pointer_cast<spdlog::sinks::sink>(_sink));
    spdlog::set_level(_previousLevel);
}

std::vector<std::string> Capture::Lines() const {
    std::lock_guard lock(_sink->linesMutex);
    return _sink->lines;
}

bool Capture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t Capture::Count(std::string_view text) const {
    std::lock_guard lock(_sink->linesMutex);
    size_t count = 0;
    for (const auto& line : _sink->lines) {
        // Counts lines, not occurrences: a line holding the text twice adds one.
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace blocks::log
