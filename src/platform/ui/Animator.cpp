/*
 * Runs a small state machine, driven once per update. A pending trigger is handled first and, if
 * known, enters its state and ends that update; otherwise the current state's time grows and may
 * lead to its next state. Both routes go through Enter, which resets the time before running the
 * enter action.
 */
#include "platform/ui/Animator.h"

#include "platform/core/SceneObject.h"
#include "log/Log.h"

namespace blocks::platform {

void Animator::AddState(AnimatorState state) { _states.push_back(std::move(state)); }

void Animator::AddTrigger(std::string trigger, std::string state) {
    _triggers.push_back({std::move(trigger), std::move(state)});
}

// One slot holds the trigger, so a different name set before the update replaces the earlier one.
void Animator::SetTrigger(std::string_view trigger) { _pendingTrigger = trigger; }

const AnimatorState* Animator::Find(std::string_view name) const {
    for (const auto& state : _states) {
        if (state.name == name) return &state;
    }
    return nullptr;
}

void Animator::Enter(const std::string& name) {
    _current = name;
    // A name without a state still becomes current, but then no action or timing runs.
    _stateTime = 0;
    const AnimatorState* state = Find(name);
    if (state && state->onEnter) state->onEnter(Owner());
}

void Animator::OnUpdate(const FrameTime& time) {
    if (!_pendingTrigger.empty()) {
        // Emptied before Enter, so a trigger set by the enter action survives until the next
        // update.
        std::string trigger = std::move(_pendingTrigger);
        _pendingTrigger.clear();
        for (const auto& known : _triggers) {
            if (known.name == trigger) {
                Enter(known.state);
                return;
            }
        }
        log::Debug("Animator on \"{}\" has no trigger \"{}\"", Owner().Name(), trigger);
    }
    const AnimatorState* state = Find(_current);
    if (!state) return;
    _stateTime += time.deltaTime;
    // Time beyond the duration is dropped: steps of 0.1 leave a 0.25-second state at 0.3, and the
    // next one starts at 0.
    if (!state->next.empty() && _stateTime + 1e-6f >= state->duration) Enter(state->next);
}

}  // namespace blocks::platform
