/*
 * Fans each event and screen change out to the listed back-ends after writing it to the debug log.
 * BuildAnalytics creates the component and its back-ends on one object and fills the list that
 * both calls walk. ToText is shared: the debug text uses it here, and a back-end can use it for
 * values it sends as text.
 */
#include "analytics/Analytics.h"

#include <fmt/format.h>

#include "analytics/BuiltinAnalytis.h"
#include "analytics/FirebaseAnalytis.h"
#include "log/Log.h"

namespace blocks::analytics {

std::string ToText(const AnalyticValue& value) {
    struct Printer {
        std::string operator()(const std::string& text) const { return text; }
        std::string operator()(int number) const { return std::to_string(number); }
        std::string operator()(std::int64_t number) const { return std::to_string(number); }
        // Formatting with "{}" gives 0.1 as "0.1", where std::to_string would give "0.100000".
        std::string operator()(double number) const { return fmt::format("{}", number); }
        std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    };
    return std::visit(Printer{}, value);
}

std::string DescribeEvent(const std::string& eventName, const std::vector<AnalyticParameter>& parameters) {
    std::string text = fmt::format("Log Event {} ", eventName);
    // Only the heading ends in a space, so two parameters read "Log Event start | level : 3| hard
    // : True".
    for (const auto& parameter : parameters) text += fmt::format("| {} : {}", parameter.Name, ToText(parameter.Value));
    return text;
}

Analytics& BuildAnalytics(platform::SceneObject& parent) {
    platform::SceneObject& object = parent.CreateChild("Analytics");
    auto& analytics = object.AddComponent<Analytics>();
    analytics.analytises.push_back(&object.AddComponent<FirebaseAnalytis>());
    analytics.analytises.push_back(&object.AddComponent<BuiltinAnalytis>());
    return analytics;
}

void Analytics::LogEvent(const std::string& eventName, const std::vector<AnalyticParameter>& parameters) {
    // The text goes in as an argument, not as the format string, so braces in an event name are
    // printed as they are.
    log::Debug("{}", DescribeEvent(eventName, parameters));
    // The count is taken before the loop and entries are reached by index, so a back-end appended
    // during dispatch does not disturb the loop and first hears the next event.
    for (std::size_t i = 0, count = analytises.size(); i < count; ++i) {
        if (auto* backEnd = analytises[i].Get()) backEnd->LogEvent(eventName, parameters);
    }
}

void Analytics::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    log::Debug("SetCurrentScreen {} - Class {}", screenName, screenClass);
    for (std::size_t i = 0, count = analytises.size(); i < count; ++i) {
        if (auto* backEnd = analytises[i].Get()) backEnd->SetCurrentScreen(screenName, screenClass);
    }
}

}  // namespace blocks::analytics
