/*
 * Runs the dependency check on start and publishes its result for the classes that wait on it.
 */
#include "analytics/FirebaseSubSystem.h"

#include "log/Log.h"

namespace blocks::analytics {

void FirebaseSubSystem::OnStart() {
    auto alive = AliveFlag();
    _client.CheckAndFixDependenciesAsync([this, alive] {
        // The answer may come after this component is destroyed; the captured flag is tested
        // before this is touched.
        if (*alive) OnChecked();
    });
}

void FirebaseSubSystem::OnChecked() {
    const platform::analytics::DependencyStatus result = _client.CheckDependencies();
    if (result != platform::analytics::DependencyStatus::Available) {
        log::Error("Could not resolve all Firebase dependencies: {}", platform::analytics::StatusName(result));
    } else {
        _client.GetDefaultApp();
        _client.SetAnalyticsCollectionEnabled(true);
        Initialize.Invoke();
    }
    status = static_cast<int>(result);
    // Until here Answered is false, so events logged by Initialize callbacks are queued by
    // FirebaseAnalytis.
    _answered = true;
}

}  // namespace blocks::analytics
