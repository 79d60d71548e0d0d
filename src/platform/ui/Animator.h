#pragma once
// Named triggers leading to named states. A state runs its enter action (which usually
// starts tweens on the object) and ends on its own after its duration, moving to its next
// state. The animator starts in its default state, "Idle", which never ends.
//
//   animator.AddState({"Show", 0.25f, FadeIn, "Shown"});
//   animator.AddTrigger("Show", "Show");
//   animator.SetTrigger("Show");   // taken on the animator's next update
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace blocks::platform {

struct AnimatorState {
    std::string name;
    float duration = 0;                             // seconds; 0 ends on the next update
    std::function<void(SceneObject&)> onEnter;      // may be empty
    std::string next;                               // empty: stays in this state
};

class Animator final : public Component {
public:
    static constexpr const char* kDefaultState = "Idle";

    void AddState(AnimatorState state);
    void AddTrigger(std::string trigger, std::string state);
    // Kept until the next update takes it; setting it again before does nothing more.
    void SetTrigger(std::string_view trigger);
    void ResetTrigger() { _pendingTrigger.clear(); }

    const std::string& CurrentStateName() const { return _current; }
    float StateTime() const { return _stateTime; }
    bool HasState(std::string_view name) const { return Find(name) != nullptr; }

protected:
    void OnUpdate(const FrameTime& time) override;

private:
    struct Trigger {
        std::string name;
        std::string state;
    };
    const AnimatorState* Find(std::string_view name) const;
    void Enter(const std::string& name);

    std::vector<AnimatorState> _states;
    std::vector<Trigger> _triggers;
    std::string _current = kDefaultState;
    std::string _pendingTrigger;
    float _stateTime = 0;
};

}  // namespace blocks::platform
