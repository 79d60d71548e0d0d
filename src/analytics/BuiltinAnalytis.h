#pragma once
// A second back-end that reads each event's parameters into a map by name and sends nothing.
#include <map>
#include <string>
#include <vector>

#include "analytics/BaseAnalytis.h"

namespace blocks::analytics {

class BuiltinAnalytis final : public BaseAnalytis {
public:
    using ParameterMap = std::map<std::string, AnalyticValue>;
    void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) override {
        (void)name;
        (void)ToMap(parameters);
    }
    static ParameterMap ToMap(const std::vector<AnalyticParameter>& parameters) {
        ParameterMap map;
        for (const auto& parameter : parameters) map[parameter.Name] = parameter.Value;
        return map;
    }
};

}  // namespace blocks::analytics
