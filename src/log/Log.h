#pragma once
// The game's one log. Debug lines are the developer log of the game; errors go to the
// error log. Everything goes through spdlog's default logger.
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace blocks::log {

template <typename... Args>
void Debug(spdlog::format_string_t<Args...> format, Args&&... args) {
    spdlog::debug(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Info(spdlog::format_string_t<Args...> format, Args&&... args) {
    spdlog::info(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> format, Args&&... args) {
    spdlog::warn(format, std::forward<Args>(args)...);
}
template <typename... Args>
void Error(spdlog::format_string_t<Args...> format, Args&&... args) {
    spdlog::error(format, std::forward<Args>(args)...);
}

// Log lines go to standard error, so the tools' reports on standard output stay clean.
void UseStandardError();

// "trace", "debug", "info", "warn", "error", "off"; false for an unknown name.
bool SetLevel(std::string_view levelName);

// Adds a file sink (append mode) next to the console one.
void AddFileSink(const std::string& path);

// Collects every line logged while it lives; for tests that check the game's log lines.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;

private:
    struct Sink;
    std::shared_ptr<Sink> _sink;
    spdlog::level::level_enum _previousLevel;
};

}  // namespace blocks::log
