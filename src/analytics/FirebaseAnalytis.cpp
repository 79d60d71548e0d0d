/*
 * Turns events and screen changes into one Call type, so both share a single queue and keep their
 * relative order. Send either delivers a call, queues it or drops it, depending on the state of
 * the FirebaseSubSystem found at injection. One routine at a time waits for the dependency check's
 * answer and then empties the queue; _delivering guards against starting a second.
 */
#include "analytics/FirebaseAnalytis.h"

#include "analytics/FirebaseSubSystem.h"
#include "platform/di/Container.h"

namespace blocks::analytics {

void FirebaseAnalytis::OnInject(const platform::Container& container) {
    _firebaseSubSystem = container.Find<FirebaseSubSystem>();
}

std::vector<platform::analytics::Parameter> FirebaseAnalytis::ConvertParameters(
    const std::vector<AnalyticParameter>& parameters) {
    std::vector<platform::analytics::Parameter> converted;
    converted.reserve(parameters.size());
    for (const AnalyticParameter& parameter : parameters) {
        // An int is a different alternative from int64_t, so it falls through to the text branch:
        // int 3 is sent as "3", int64_t 3 as a number.
        if (const auto* wide = std::get_if<std::int64_t>(&parameter.Value)) {
            converted.push_back({parameter.Name, *wide});
        } else if (const auto* floating = std::get_if<double>(&parameter.Value)) {
            converted.push_back({parameter.Name, *floating});
        } else {
            converted.push_back({parameter.Name, ToText(parameter.Value)});
        }
    }
    return converted;
}

void FirebaseAnalytis::LogEvent(const std::string& name, const std::vector<AnalyticParameter>& parameters) {
    Send(Event{name, ConvertParameters(parameters)});
}

void FirebaseAnalytis::SetCurrentScreen(const std::string& screenName, const std::string& screenClass) {
    Send(Screen{screenName, screenClass});
}

bool FirebaseAnalytis::Available() const {
    const FirebaseSubSystem* firebase = _firebaseSubSystem.Get();
    return firebase && firebase->status == platform::ServiceDependencies::kAvailable;
}

bool FirebaseAnalytis::NeverAvailable() const {
    const FirebaseSubSystem* firebase = _firebaseSubSystem.Get();
    // A missing subsystem counts as a final no. Before the check answers, both this and Available
    // are false, and that is the state in which calls wait.
    return !firebase || (firebase->Answered() && !Available());
}

// Calls made before the component could run a routine wait for the first frame.
void FirebaseAnalytis::OnStart() {
    // Send cannot start the routine while the component is inactive, so calls queued by then are
    // picked up here.
    if (_waiting.empty() || _delivering) return;
    _delivering = true;
    StartRoutine(DeliverWhenAvailable(this));
}

void FirebaseAnalytis::Send(Call call) {
    if (NeverAvailable()) {
        // Calls queued earlier can no longer be sent either, so they go along with this one.
        _waiting.clear();
        return;
    }
    // Later calls queue behind waiting ones, so the service hears them in order.
    if (Available() && _waiting.empty()) {
        Deliver(call);
        return;
    }
    _waiting.push_back(std::move(call));
    // A call queued while inactive stays in the queue without a routine; OnStart or a later Send
    // starts one.
    if (!_delivering && IsActiveAndEnabled()) {
        _delivering = true;
        StartRoutine(DeliverWhenAvailable(this));
    }
}

platform::Routine FirebaseAnalytis::DeliverWhenAvailable(FirebaseAnalytis* self) {
    // Waiting for either answer lets the routine end on failure too, instead of waiting forever.
    auto ready = [self] { return self->Available() || self->NeverAvailable(); };
    co_await platform::WaitUntil{ready};
    self->_delivering = false;
    if (!self->Available()) {
        self->_waiting.clear();
        co_return;
    }
    while (!self->_waiting.empty()) {
        Call call = std::move(self->_waiting.front());
        // The call is moved out and popped before delivery, so the queue no longer holds it if
        // Deliver leads to another Send.
        self->_waiting.pop_front();
        self->Deliver(call);
    }
}

void FirebaseAnalytis::Deliver(const Call& call) {
    // Needs a live subsystem; both callers check Available first, which is false without one.
    platform::analytics::AnalyticsClient& client = _firebaseSubSystem->Client();
    if (const auto* event = std::get_if<Event>(&call)) {
        client.LogEvent(event->name, event->parameters);
    } else if (const auto* screen = std::get_if<Screen>(&call)) {
        client.SetCurrentScreen(screen->name, screen->screenClass);
    }
}

}  // namespace blocks::analytics
