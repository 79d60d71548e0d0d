/*
 * Steps an Animator along the fixed 60 Hz clock and reads its state name after chosen frames,
 * pinning the frame on which a state begins and the one on which it times out.
 */
#include "Harness.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::platform::testing {
namespace {

TEST_F(EngineTest, TriggerEntersItsStateWhichEndsOnItsOwn) {
    auto& window = Add("window");
    auto& group = window.AddComponent<CanvasGroup>();
    group.alpha = 0;
    auto& animator = window.AddComponent<Animator>();
    animator.AddState({"Show", 0.25f, [](SceneObject& o) { TweenAlpha(*o.GetComponent<CanvasGroup>(), 1, 0.25f); }, "Shown"});
    animator.AddTrigger("Show", "Show");
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    animator.SetTrigger("Show");
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    // 0.25 s is 15 frames: the state holds for 14 frames after the one that entered it and gives
    // way on the 15th. "Shown" was never added as a state, yet its name is reported.
    engine.StepFrames(14);
    EXPECT_EQ(animator.CurrentStateName(), "Show");
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Shown");
    engine.Step();
    EXPECT_FLOAT_EQ(group.alpha, 1);
}

TEST_F(EngineTest, UnknownTriggerLeavesTheState) {
    auto& animator = Add().AddComponent<Animator>();
    animator.SetTrigger("Nope");
    engine.Step();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
}

}  // namespace
}  // namespace blocks::platform::testing
