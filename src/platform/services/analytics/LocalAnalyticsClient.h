#pragma once
// The local analytics client: each event is one JSON line {"event": name, "parameters": {...}}
// and each screen one line {"screen": name, "class": class}, appended to a file (analytics.jsonl
// in the data folder) while collection is enabled. The file is rolled over at a size limit,
// keeping one previous file (name + ".1"). A line that cannot be written is dropped: one log
// line says so, and the next failure after a success says so again.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/services/analytics/AnalyticsClient.h"

namespace blocks::platform {
class MainThreadQueue;
}

namespace blocks::platform::analytics {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class LocalAnalyticsClient final : public AnalyticsClient {
public:
    static constexpr std::uintmax_t kDefaultLimitBytes = 4u << 20;

    // The check's answer arrives through `mainThread`, in the next frame; `available` false makes
    // it answer "unavailable".
    LocalAnalyticsClient(MainThreadQueue& mainThread, std::filesystem::path file, bool available = true,
                         std::uintmax_t limitBytes = kDefaultLimitBytes);
    ~LocalAnalyticsClient() override;

    void CheckAndFixDependenciesAsync(std::function<void()> done) override;
    DependencyStatus CheckDependencies() const override;
    void GetDefaultApp() override {}
    void SetAnalyticsCollectionEnabled(bool enabled) override { _enabled = enabled; }
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

    const std::filesystem::path& File() const { return _file; }
    // The line written for an event, without its line break.
    static std::string EventLine(const std::string& name, const std::vector<Parameter>& parameters);

private:
    void Append(const std::string& line);
    bool Open();
    void RollOver();
    void Close();

    MainThreadQueue& _mainThread;
    std::filesystem::path _file;
    bool _available;
    std::uintmax_t _limitBytes;
    bool _enabled = false;
    std::FILE* _out = nullptr;
    std::uintmax_t _size = 0;
    bool _failing = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace blocks::platform::analytics
