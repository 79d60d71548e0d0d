#pragma once
// The analytics service's dependency check. When it starts it asks the client to check and fix
// its dependencies; on success it sets the client up, enables collection and runs every
// Initialize callback (the remote configuration, the ad adapter and sign-in wait for it) in the
// order they were added, and only then reports the status. The check answers once per run.
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/services/analytics/AnalyticsClient.h"
#include "platform/services/remote_config/ServiceDependencies.h"

namespace blocks::analytics {

class FirebaseSubSystem : public platform::Component, public platform::ServiceDependencies {
public:
    explicit FirebaseSubSystem(platform::analytics::AnalyticsClient& client) : _client(client) {}

    // 0 once available; "unavailable (other)", 7, until the check has answered.
    int status = kUnavailableOther;
    // Run once, on the main thread, when the check succeeds.
    platform::Signal<> Initialize;

    bool Answered() const { return _answered; }
    platform::analytics::AnalyticsClient& Client() const { return _client; }
    // Consumers that only need the readiness take it through the engine's interface.
    platform::ServiceDependencies& Dependencies() { return *this; }

    int Status() const override { return status; }
    int Subscribe(std::function<void()> onInitialize) override { return Initialize.Add(std::move(onInitialize)); }
    void Unsubscribe(int token) override { Initialize.Remove(token); }

protected:
    void OnStart() override;

private:
    void OnChecked();

    platform::analytics::AnalyticsClient& _client;
    bool _answered = false;
};

}  // namespace blocks::analytics
