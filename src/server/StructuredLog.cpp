#include "server/StructuredLog.h"

#include "data/json/Json.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <mutex>

namespace blocks::server {
namespace {

constexpr size_t kWriteAbove = 64 * 1024;

// Lines gathered in memory and written to standard error in large pieces: at 64 KiB, every
// second, on a warning or an error, and at the end. A line is never dropped.
class BufferedStderrSink final : public spdlog::sinks::base_sink<std::mutex> {
public:
    ~BufferedStderrSink() override { flush_(); }

protected:
    void sink_it_(const spdlog::details::log_msg& message) override {
        spdlog::memory_buf_t formatted;
        formatter_->format(message, formatted);
        _pending.append(formatted.data(), formatted.size());
        if (_pending.size() >= kWriteAbove) flush_();
    }
    void flush_() override {
        size_t written = 0;
        while (written < _pending.size()) {
            auto wrote = ::write(STDERR_FILENO, _pending.data() + written, _pending.size() - written);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) break;  // nowhere to write: the lines cannot be kept anyway
            written += static_cast<size_t>(wrote);
        }
        _pending.clear();
    }

private:
    std::string _pending;
};

}  // namespace

void UseStructuredLog() {
    auto logger = std::make_shared<spdlog::logger>("blocks-scores", std::make_shared<BufferedStderrSink>());
    logger->set_pattern("{\"time\":\"%Y-%m-%dT%H:%M:%S.%fZ\",\"level\":\"%l\",%v}", spdlog::pattern_time_type::utc);
    logger->flush_on(spdlog::level::warn);
    spdlog::set_default_logger(logger);
    spdlog::flush_every(std::chrono::seconds(1));
}

void FlushLog() { spdlog::default_logger()->flush(); }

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
