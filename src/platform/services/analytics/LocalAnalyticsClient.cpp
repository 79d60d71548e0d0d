/*
 * Turns analytics calls into JSON lines appended to a local file. Both logging calls build a line
 * and pass it to Append, which opens the file on demand, rolls it over when the line would not
 * fit, and flushes after each write. The dependency answer goes through the main-thread queue
 * instead. The open handle and the running size belong together: Open sets both, and Append keeps
 * the size current.
 */
#include "platform/services/analytics/LocalAnalyticsClient.h"

#include <system_error>

#include "data/json/Json.h"
#include "log/Log.h"
#include "platform/core/MainThreadQueue.h"

namespace blocks::platform::analytics {

const char* StatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavilableMissing: return "UnavilableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "UnavailableOther";
}

LocalAnalyticsClient::LocalAnalyticsClient(MainThreadQueue& mainThread, std::filesystem::path file, bool available,
                                           std::uintmax_t limitBytes)
    : _mainThread(mainThread), _file(std::move(file)), _available(available), _limitBytes(limitBytes) {}

LocalAnalyticsClient::~LocalAnalyticsClient() {
    *_alive = false;
    Close();
}

void LocalAnalyticsClient::CheckAndFixDependenciesAsync(std::function<void()> done) {
    // The queue may still hold this job after the client is gone, so the job takes a weak
    // reference to the flag and drops the callback then.
    std::weak_ptr<bool> alive = _alive;
    _mainThread.Post([alive, done = std::move(done)] {
        if (auto live = alive.lock(); live && *live && done) done();
    });
}

DependencyStatus LocalAnalyticsClient::CheckDependencies() const {
    return _available ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
}

std::string LocalAnalyticsClient::EventLine(const std::string& name, const std::vector<Parameter>& parameters) {
    json::Json values = json::Json::object();
    for (const auto& parameter : parameters) {
        // Visiting the variant keeps the JSON type: text is quoted, while numbers stay numbers.
        values[parameter.name] = std::visit([](const auto& held) { return json::Json(held); }, parameter.value);
    }
    return json::Dump({{"event", name}, {"parameters", std::move(values)}});
}

void LocalAnalyticsClient::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (_enabled) Append(EventLine(name, parameters));
}

void LocalAnalyticsClient::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    if (_enabled) Append(json::Dump({{"screen", screenName}, {"class", screenClass}}));
}

bool LocalAnalyticsClient::Open() {
    if (_out) return true;
    _out = std::fopen(_file.c_str(), "ab");
    if (!_out) return false;
    std::error_code error;
    // Appending continues a file from an earlier run, so the size starts from what is already
    // there.
    const auto size = std::filesystem::file_size(_file, error);
    _size = error ? 0 : size;
    return true;
}

void LocalAnalyticsClient::Close() {
    if (_out) std::fclose(_out);
    _out = nullptr;
}

// The current file becomes the previous one (replacing the one before); a new file starts.
void LocalAnalyticsClient::RollOver() {
    Close();
    std::filesystem::path previous = _file;
    previous += ".1";
    std::error_code error;
    std::filesystem::rename(_file, previous, error);
    if (error) log::Warn("Analytics file {} cannot be rolled over: {}", _file.string(), error.message());
}

void LocalAnalyticsClient::Append(const std::string& line) {
    const std::uintmax_t bytes = line.size() + 1;
    // The extra byte is the line break. With a limit of 100 and 90 bytes in the file, a
    // 9-character line fits exactly, while a 10-character one rolls over. An empty file is never
    // rolled over, so a line longer than the limit is still written.
    if (Open() && _size > 0 && _size + bytes > _limitBytes) RollOver();
    // Reopens the file after a roll-over; otherwise the handle is already open and this does
    // nothing.
    bool written = Open();
    if (written) {
        written = std::fwrite(line.data(), 1, line.size(), _out) == line.size() && std::fputc('\n', _out) != EOF &&
                  std::fflush(_out) == 0;
    }
    if (written) {
        _size += bytes;
        _failing = false;
        return;
    }
    // A full disk or a folder gone: drop the line, and try a fresh file next time.
    Close();
    if (_failing) return;
    _failing = true;
    log::Error("Analytics event dropped: {} cannot be written", _file.string());
}

}  // namespace blocks::platform::analytics
