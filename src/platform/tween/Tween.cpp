/*
 * Keeps running tweens in a list owned by the runner, while Tween handles hold weak references and
 * do nothing once their state is gone. Start adds a state, and each Advance steps the eligible
 * ones, turning elapsed time into progress, easing it and passing it to the apply callback. Ending
 * a tween only marks it finished; Advance removes marked states after its loop, so callbacks may
 * start or kill tweens while the list is being walked.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

namespace blocks::platform {

struct TweenState {
    const void* target = nullptr;
    // Null means there is no owner to watch, and the tween counts as alive.
    std::shared_ptr<const bool> ownerAlive;
    float duration = 0;
    float delay = 0;
    double elapsed = 0;  // seconds since the start, delay included
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    TweenRunner::Apply apply;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
    std::int64_t bornInFrame = 0;
    bool finished = false;

    bool OwnerAlive() const { return !ownerAlive || *ownerAlive; }
};

namespace {

// Linear progress within the current play, 0..1, reversed on the way back of a yoyo.
float PlayProgress(const TweenState& state, double playTime) {
    playTime = std::max(0.0, playTime);
    // Counts the plays already completed. With a duration of 0.5, a play time of 0.6 is play 1 at
    // 0.2 of its length, which a yoyo returns as 0.8. The division relies on Step finishing tweens
    // without a positive duration beforehand.
    int play = static_cast<int>(std::floor(playTime / state.duration + 1e-6));
    // The small tolerance above can round up to a play that has not quite begun; the maximum stops
    // that from giving negative progress.
    float within = static_cast<float>(std::max(0.0, playTime - static_cast<double>(play) * state.duration) / state.duration);
    bool backwards = state.loopType == LoopType::Yoyo && play % 2 == 1;
    return backwards ? 1 - within : within;
}

float EndProgress(const TweenState& state) {
    // An even number of yoyo plays ends back at the start value, so 2 loops give 0 and 3 give 1.
    // Endless tweens use 1 when completed by hand.
    bool endsBackwards = state.loopType == LoopType::Yoyo && state.loops > 0 && state.loops % 2 == 0;
    return endsBackwards ? 0.0f : 1.0f;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto state = _state.lock()) state->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (auto state = _state.lock()) state->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto state = _state.lock()) {
        // Zero becomes one play, and any negative count becomes the endless marker.
        state->loops = loops < 0 ? -1 : std::max(1, loops);
        state->loopType = type;
    }
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> onUpdate) {
    if (auto state = _state.lock()) state->onUpdate = std::move(onUpdate);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> onComplete) {
    if (auto state = _state.lock()) state->onComplete = std::move(onComplete);
    return *this;
}

void Tween::Kill(bool complete) {
    auto state = _state.lock();
    if (!state || state->finished) return;
    // Marked before the callbacks, so a callback that kills this same tween returns at the check
    // above.
    state->finished = true;
    if (!complete || !state->OwnerAlive()) return;
    // Unlike Finish, this path does not call onUpdate.
    if (state->apply) state->apply(Evaluate(state->ease, EndProgress(*state)));
    if (state->onComplete) state->onComplete();
}

bool Tween::IsActive() const {
    auto state = _state.lock();
    return state && !state->finished && state->OwnerAlive();
}

Tween TweenRunner::Start(const void* target, std::shared_ptr<const bool> ownerAlive, float duration, Apply apply) {
    auto state = std::make_shared<TweenState>();
    state->target = target;
    state->ownerAlive = std::move(ownerAlive);
    state->duration = duration;
    state->apply = std::move(apply);
    // A tween started between two Advances is stepped by the next one; one started by a callback
    // inside Advance carries the current number and waits.
    state->bornInFrame = _frame;
    _tweens.push_back(state);
    return Tween(state);
}

void TweenRunner::Advance(float delta) {
    ++_frame;
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The shared copy also keeps the state alive if the list reallocates during a callback.
        auto state = _tweens[i];  // a callback may start tweens and grow the list
        if (state->finished || state->bornInFrame >= _frame) continue;
        if (!state->OwnerAlive()) {
            state->finished = true;
            continue;
        }
        Step(*state, delta);
    }
    std::erase_if(_tweens, [](const std::shared_ptr<TweenState>& state) { return state->finished; });
}

void TweenRunner::Step(TweenState& state, float delta) {
    // Frame deltas are floats; the tolerance lets 60 x (1/60) reach a 1-second end.
    constexpr double kTolerance = 1e-6;
    state.elapsed += delta;
    double playTime = state.elapsed - state.delay;
    // Nothing is applied during the delay, so the start value is not written until it is over.
    if (playTime < -kTolerance) return;
    bool endless = state.loops < 0;
    double total = static_cast<double>(state.duration) * state.loops;
    // A duration of zero or less finishes at once, even when endless. With a delay of 0.2, a
    // duration of 0.5 and 2 loops, the end comes at 1.2 elapsed seconds.
    if (state.duration <= 0 || (!endless && playTime + kTolerance >= total)) {
        Finish(state, true);
        return;
    }
    if (state.apply) state.apply(Evaluate(state.ease, PlayProgress(state, playTime)));
    if (state.onUpdate) state.onUpdate();
}

void TweenRunner::Finish(TweenState& state, bool complete) {
    state.finished = true;
    if (!complete) return;
    // Applies the exact end progress, since the last frame usually overshoots the end time.
    if (state.apply) state.apply(Evaluate(state.ease, EndProgress(state)));
    if (state.onUpdate) state.onUpdate();
    if (state.onComplete) state.onComplete();
}

void TweenRunner::KillAllOf(const void* target, bool complete) {
    // Tweens that completion callbacks add for the same target lie beyond this count and survive.
    std::size_t count = _tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        auto state = _tweens[i];
        if (state->target != target || state->finished) continue;
        Tween(state).Kill(complete);
    }
}

void TweenRunner::KillAll() {
    // No callbacks run and no end values are applied.
    for (auto& state : _tweens) state->finished = true;  // removed by the next Advance
}

std::size_t TweenRunner::ActiveCount() const {
    // The list size would be too high, because finished tweens stay in it until Advance removes
    // them.
    return static_cast<std::size_t>(std::count_if(_tweens.begin(), _tweens.end(), [](const auto& state) {
        return !state->finished && state->OwnerAlive();
    }));
}

}  // namespace blocks::platform
