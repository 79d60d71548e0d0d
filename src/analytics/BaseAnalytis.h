#pragma once
// One analytics back-end; Analytics hands every call to each of its back-ends in turn.
#include <string>
#include <vector>

#include "analytics/AnalyticParameter.h"
#include "base/BaseBehaviour.h"

namespace blocks::analytics {

class BaseAnalytis : public base::BaseBehaviour {
public:
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) {
        (void)name;
        (void)parameters;
    }
    virtual void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
        (void)screenName;
        (void)screenClass;
    }
};

}  // namespace blocks::analytics
