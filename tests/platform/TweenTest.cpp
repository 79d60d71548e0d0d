/*
 * Measures tweens against the fixed 60 Hz clock, comparing property values after an exact number
 * of frames. A table covers easing, delay and looping, and separate tests cover killing,
 * completion, ownership and waiting from a routine. Tweens advance during engine steps and not
 * when they are made, so a test makes one, steps, and then reads the object. Many durations are
 * one second, which makes frame 30 the halfway point.
 */
#include <cmath>

#include "Harness.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::platform::testing {
namespace {

struct FrameValue {
    int frame;  // frames stepped after the tween was made
    float value;
};

struct TweenCase {
    const char* name;
    Ease ease;
    float delay;
    int loops;
    LoopType loopType;
    // Frames must be in ascending order, since the test steps forward by the difference from the
    // entry before.
    std::vector<FrameValue> expected;
};

class TweenValues : public EngineTest, public ::testing::WithParamInterface<TweenCase> {};

TEST_P(TweenValues, FollowTheClockFrameByFrame) {
    const auto& param = GetParam();
    auto& object = Add();
    // Moving 60 units in 60 frames makes a linear x equal to the number of frames stepped.
    TweenLocalPosition(object, {60, 0, 0}, 1.0f).SetEase(param.ease).SetDelay(param.delay).SetLoops(param.loops, param.loopType);
    int stepped = 0;
    for (const auto& [frame, value] : param.expected) {
        engine.StepFrames(frame - stepped);
        stepped = frame;
        EXPECT_NEAR(object.LocalPosition().x, value, 1e-3) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TweenValues,
    ::testing::Values(
        TweenCase{"Linear", Ease::Linear, 0, 1, LoopType::Restart, {{0, 0}, {1, 1}, {30, 30}, {60, 60}, {90, 60}}},
        TweenCase{"InCirc", Ease::InCirc, 0, 1, LoopType::Restart,
                  {{30, 60 * (1 - std::sqrt(1 - 0.25f))}, {60, 60}}},
        TweenCase{"DefaultOutQuad", kDefaultEase, 0, 1, LoopType::Restart, {{30, 60 * 0.75f}}},
        TweenCase{"Delay", Ease::Linear, 0.5f, 1, LoopType::Restart, {{30, 0}, {45, 15}, {90, 60}}},
        TweenCase{"Yoyo", Ease::Linear, 0, 2, LoopType::Yoyo, {{30, 30}, {60, 60}, {90, 30}, {120, 0}, {150, 0}}},
        TweenCase{"Restart", Ease::Linear, 0, 3, LoopType::Restart, {{90, 30}, {180, 60}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, ZeroDurationAppliesTheEndValueAtTheNextStep) {
    auto& object = Add();
    bool completed = false;
    TweenLocalScale(object, {2, 2, 2}, 0).OnComplete([&] { completed = true; });
    // Even with no duration nothing is applied when the tween is made; the value and the callback
    // wait for a step.
    EXPECT_EQ(object.LocalScale().x, 1);
    engine.Step();
    EXPECT_EQ(object.LocalScale().x, 2);
    EXPECT_TRUE(completed);
}

TEST_F(EngineTest, KillStopsWithOrWithoutCompleting) {
    auto& kept = Add();
    auto& completed = Add();
    int completions = 0;
    auto keep = TweenLocalY(kept, 60, 1).SetEase(Ease::Linear);
    auto finish = TweenLocalY(completed, 60, 1).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    engine.StepFrames(30);
    keep.Kill();
    // Kill(true) jumps to the end value and fires OnComplete, while a plain Kill leaves the object
    // halfway at 30.
    finish.Kill(true);
    engine.StepFrames(30);
    EXPECT_NEAR(kept.LocalPosition().y, 30, 1e-3);
    EXPECT_EQ(completed.LocalPosition().y, 60);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(keep.IsActive());
}

TEST_F(EngineTest, KillTweensStopsEveryTweenOfATarget) {
    auto& object = Add();
    auto& image = object.AddComponent<Image>(Color::White());
    TweenColor(image, Color::Black(), 1).SetEase(Ease::Linear);
    TweenAlpha(image, 0, 1).SetEase(Ease::Linear);
    auto position = TweenLocalY(object, 10, 1);
    engine.StepFrames(30);
    KillTweens(image);
    EXPECT_TRUE(position.IsActive());  // a tween of the object, not of the image
    // Another 30 frames would finish both image tweens if they were still alive; red and alpha
    // stay at the halfway 0.5.
    engine.StepFrames(30);
    EXPECT_NEAR(image.color.r, 0.5f, 1e-3);
    EXPECT_NEAR(image.color.a, 0.5f, 1e-3);
}

TEST_F(EngineTest, TweenEndsWithItsOwner) {
    auto& object = Add();
    auto tween = TweenLocalY(object, 10, 1);
    engine.Step();
    object.Destroy();
    engine.StepFrames(2);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(engine.GetScene().Tweens().ActiveCount(), 0u);
}

TEST_F(EngineTest, ValueTweenCountsUpForItsComponent) {
    auto& probe = Add().AddComponent<Probe>();
    std::vector<int> shown;
    TweenValue(probe, 0, 100, 4.0f / 60, [&](float value) { shown.push_back(static_cast<int>(value)); }).SetEase(Ease::Linear);
    engine.StepFrames(5);
    // 4 / 60 s is 4 frames, a quarter of 100 in each. There is no call with the start value and
    // none on the fifth step.
    EXPECT_EQ(shown, (std::vector<int>{25, 50, 75, 100}));
}

Routine AwaitTween(SceneObject* object, bool* done) {
    Tween tween = TweenLocalY(*object, 10, 0.5f);
    // The lambda holds its own copy of the handle and asks whether the tween is active, so a
    // killed tween ends the wait too.
    auto playing = [tween] { return tween.IsActive(); };
    co_await WaitWhile{playing};
    *done = true;
}

TEST_F(EngineTest, RoutineCanWaitForATween) {
    auto& object = Add();
    auto& probe = object.AddComponent<Probe>();
    bool done = false;
    probe.StartRoutine(AwaitTween(&object, &done));
    engine.StepFrames(30);  // the tween ends in this frame's tween phase, after the routines
    EXPECT_FALSE(done);
    // The routine sees the tween finished one frame later, on frame 31.
    engine.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(object.LocalPosition().y, 10);
}

}  // namespace
}  // namespace blocks::platform::testing
