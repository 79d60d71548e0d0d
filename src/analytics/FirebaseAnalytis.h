#pragma once
// The analytics service's back-end. Calls made before the service's dependency check reports it
// available wait, in order, and all go out in the frame it does; after that each call goes out
// at once. When the check has answered "unavailable" nothing can ever be sent, so calls are
// dropped rather than held.
#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "analytics/BaseAnalytis.h"
#include "platform/core/Object.h"
#include "platform/services/analytics/AnalyticsClient.h"

namespace blocks::analytics {

class FirebaseSubSystem;

class FirebaseAnalytis final : public BaseAnalytis {
public:
    void OnInject(const platform::Container& container) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) override;
    void SetCurrentScreen(const std::string& screenName, const std::string& screenClass) override;

    // The service's typed parameters, in order: 64-bit integers and floating values keep their
    // type, everything else (32-bit integers and flags included) travels as its text.
    static std::vector<platform::analytics::Parameter> ConvertParameters(const std::vector<AnalyticParameter>& parameters);

    std::size_t WaitingCount() const { return _waiting.size(); }

protected:
    void OnStart() override;

private:
    struct Event {
        std::string name;
        std::vector<platform::analytics::Parameter> parameters;
    };
    struct Screen {
        std::string name;
        std::string screenClass;
    };
    using Call = std::variant<Event, Screen>;

    void Send(Call call);
    void Deliver(const Call& call);
    bool Available() const;
    bool NeverAvailable() const;
    static platform::Routine DeliverWhenAvailable(FirebaseAnalytis* self);

    platform::Ref<FirebaseSubSystem> _firebaseSubSystem;
    std::deque<Call> _waiting;
    bool _delivering = false;
};

}  // namespace blocks::analytics
