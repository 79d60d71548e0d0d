#pragma once
// The local analytics client: appends each event as one JSON line
// {"event": name, "parameters": {name: value, ...}} to a file (analytics.jsonl in the data folder).
// A file that cannot be written is logged once; the game goes on without it.
#include <filesystem>
#include <string>
#include <vector>

#include "analytics/BaseAnalytis.h"

namespace blocks::analytics {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

class JsonLinesAnalytis final : public BaseAnalytis {
public:
    explicit JsonLinesAnalytis(std::filesystem::path file) : _file(std::move(file)) {}

    void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

    // The line written for an event, without its line break.
    static std::string EventLine(const std::string& name, const std::vector<AnalyticParameter>& parameters);

private:
    void Append(const std::string& line);

    std::filesystem::path _file;
    bool _failureLogged = false;
};

}  // namespace blocks::analytics
