/*
 * Opens the enjoying and rate dialogs with an argument whose callbacks turn the answers into
 * analytics events. IsNeedShowEnjoying only answers and shows nothing, so the caller decides
 * whether to go on to ShowEnjoying. The completion callback travels inside the argument, and after
 * a yes it passes through the rate dialog as well.
 */
#include "retention/RateMeSystem.h"

#include "analytics/Analytics.h"
#include "data/json/Json.h"
#include "gui/GUI.h"
#include "platform/app/AppServices.h"
#include "platform/di/Container.h"
#include "retention/EnjoyingDialog.h"
#include "retention/RateMeDialog.h"

namespace blocks::retention {

void RateMeSystem::OnInject(const platform::Container& container) {
    _gui = container.Find<gui::GUI>();
    _analytics = container.Find<analytics::Analytics>();
    _app = container.Find<platform::AppServices>();
}

bool RateMeSystem::IsNeedShowEnjoying(int score) const {
    return data::UserRateMe::IsNeedShowEnjoying(score, _app ? _app->Version() : std::string());
}

void RateMeSystem::ShowEnjoying(std::function<void()> complete) {
    if (_gui) _gui->Show<EnjoyingDialog>(LoggingArgument(std::move(complete)));
}

void RateMeSystem::ShowRateMeDialog() {
    if (_gui) _gui->Show<RateMeDialog>(LoggingArgument(nullptr));
}

RateMeArgument RateMeSystem::LoggingArgument(std::function<void()> complete) {
    // Copied to a local so that the callbacks hold the analytics pointer and not this system; when
    // it is null they log nothing.
    analytics::Analytics* analytics = _analytics;
    auto log = [analytics](const char* event, std::string value) {
        if (analytics) analytics->LogEvent(event, {{"value", std::move(value)}});
    };
    RateMeArgument argument;
    argument.OnComplete = std::move(complete);
    argument.OnGreat = [log] { log("enjoying", "Greate"); };
    argument.OnNoSoGreate = [log] { log("enjoying", "Not So Greate"); };
    argument.OnGreateUserAction = [log](data::UserAction action) {
        log("rate_me", std::string(json::EnumName(action)));
    };
    return argument;
}

}  // namespace blocks::retention
