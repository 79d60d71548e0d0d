#pragma once
// The one entry point for analytics: every event and screen change goes to each back-end of
// `analytises`, in list order. The list may be empty; then calls are only written to the debug log.
#include <string>
#include <vector>

#include "analytics/AnalyticParameter.h"
#include "analytics/BaseAnalytis.h"
#include "base/BaseSubSystem.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace blocks::analytics {

class Analytics : public base::BaseSubSystem {
public:
    // The back-ends, in dispatch order; set when the scene is built. Destroyed ones are skipped.
    std::vector<platform::Ref<BaseAnalytis>> analytises;

    void LogEvent(const std::string& eventName, const std::vector<AnalyticParameter>& parameters = {});
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass);
};

// The analytics object of the start-up scene: Analytics with the service's back-end (injected
// with the FirebaseSubSystem bound in the container) and the built-in one, in that order.
Analytics& BuildAnalytics(platform::SceneObject& parent);

// "Log Event {name} | {parameter} : {value} ...": the debug text of one event.
std::string DescribeEvent(const std::string& eventName, const std::vector<AnalyticParameter>& parameters);

}  // namespace blocks::analytics
