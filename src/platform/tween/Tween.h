#pragma once
// Tweens: a value driven from a start to an end over float seconds of the frame clock.
// Every tween is bound to an owner (an engine Object's liveness flag) and dies with it.
// A tween created during a frame takes its first step on the next frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/Ease.h"

namespace blocks::platform {

enum class LoopType { Restart, Yoyo };

struct TweenState;

// Handle of a running tween; configure it right after creating it, like
//   runner.Start(...).SetEase(Ease::InCirc).SetDelay(0.1f).OnComplete(done);
class Tween {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // Total number of plays; -1 repeats forever.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& OnUpdate(std::function<void()> onUpdate);
    Tween& OnComplete(std::function<void()> onComplete);

    // Stops the tween; with `complete` it first jumps to its end value and runs its completion.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // True until it has completed or been killed (or its owner has gone).
    bool IsActive() const;

private:
    friend class TweenRunner;
    explicit Tween(std::weak_ptr<TweenState> state) : _state(std::move(state)) {}
    std::weak_ptr<TweenState> _state;
};

class TweenRunner {
public:
    using Apply = std::function<void(float easedProgress)>;

    // `apply` receives the eased progress (0 at the start value, 1 at the end value).
    // `target` groups tweens for KillAllOf; `ownerAlive` ends the tween when it reads false.
    Tween Start(const void* target, std::shared_ptr<const bool> ownerAlive, float duration, Apply apply);

    // Advances every tween started before this frame by `delta` seconds.
    void Advance(float delta);
    void KillAllOf(const void* target, bool complete = false);
    void KillAll();
    std::size_t ActiveCount() const;

private:
    void Step(TweenState& state, float delta);
    void Finish(TweenState& state, bool complete);

    std::vector<std::shared_ptr<TweenState>> _tweens;
    std::int64_t _frame = 0;
};

}  // namespace blocks::platform
