#pragma once
// A back-end that keeps every event as "name parameter=value ...", for tests of what is logged.
#include <string>
#include <vector>

#include "analytics/BaseAnalytis.h"

namespace blocks::analytics::testing {

class RecordingAnalytis final : public BaseAnalytis {
public:
    std::vector<std::string> lines;
    void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) override {
        std::string line = name;
        for (const auto& parameter : parameters) line += " " + parameter.Name + "=" + ToText(parameter.Value);
        lines.push_back(line);
    }
};

}  // namespace blocks::analytics::testing
