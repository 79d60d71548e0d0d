/*
 * Builds a window's show and hide motion from an animator with four states and tweens on opacity
 * and scale. The two public functions differ only in the poses and eases they hand to one shared
 * setup, which puts the window in its hidden pose and registers the states and triggers. A timed
 * state starts the tweens, then the resting state after it stops them and writes the exact end
 * values.
 */
#include "gui/Transitions.h"

#include <functional>

#include "gui/Group.h"
#include "platform/core/Scene.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::gui {

namespace {

using platform::CanvasGroup;
using platform::Ease;
using platform::SceneObject;

constexpr const char* kShown = "Shown";
constexpr const char* kHidden = "Hidden";

// Where a window rests when shown, and where it starts from and goes to when not.
struct Pose {
    float alpha;
    float scale;
};

struct Motion {
    Pose hidden;       // before the show transition
    Pose leaving;      // at the end of the hide transition
    Ease showEase;
    Ease hideEase;
};

constexpr Pose kRest{1, 1};

// Reuses the root's canvas group when it has one, so poses and tweens all act on the same alpha.
CanvasGroup& CanvasGroupOf(SceneObject& root) {
    if (auto* group = root.GetComponent<CanvasGroup>()) return *group;
    return root.AddComponent<CanvasGroup>();
}

// Stops what the other transition started, so the two never fight over the same values.
void StopMotion(SceneObject& root) {
    // Two calls are needed: one for tweens on the object itself, one for those on its canvas
    // group.
    platform::KillTweens(root);
    if (platform::Scene* scene = root.GetScene()) scene->Tweens().KillAllOf(&CanvasGroupOf(root));
}

void Apply(SceneObject& root, Pose pose) {
    CanvasGroupOf(root).alpha = pose.alpha;
    root.SetLocalScale(pose.scale);
}

void MoveTo(SceneObject& root, Pose pose, float seconds, Ease ease) {
    StopMotion(root);
    platform::TweenAlpha(CanvasGroupOf(root), pose.alpha, seconds).SetEase(ease);
    // A scene window stays at scale 1 and only fades; a dialog shown from 0.85 also gets a scale
    // tween to 1.
    if (root.LocalScale().x != pose.scale) platform::TweenLocalScale(root, {pose.scale, pose.scale, 1}, seconds).SetEase(ease);
}

void SettleAt(SceneObject& root, Pose pose) {
    StopMotion(root);
    Apply(root, pose);
}

void AddTransitions(SceneObject& root, TransitionTimes times, Motion motion) {
    Apply(root, motion.hidden);
    auto& animator = root.GetComponent<platform::Animator>() ? *root.GetComponent<platform::Animator>()
                                                             : root.AddComponent<platform::Animator>();
    // The same time sets the state's length and the tweens' length, so the resting state is due as
    // the motion ends.
    animator.AddState({Group::ANIM_SHOW, times.show,
                       [times, motion](SceneObject& window) { MoveTo(window, kRest, times.show, motion.showEase); },
                       kShown});
    animator.AddState({kShown, 0, [](SceneObject& window) { SettleAt(window, kRest); }, ""});
    animator.AddState({Group::ANIM_HIDE, times.hide,
                       [times, motion](SceneObject& window) { MoveTo(window, motion.leaving, times.hide, motion.hideEase); },
                       kHidden});
    animator.AddState({kHidden, 0, [motion](SceneObject& window) { SettleAt(window, motion.leaving); }, ""});
    animator.AddTrigger(Group::TRIGGER_SHOW, Group::ANIM_SHOW);
    animator.AddTrigger(Group::TRIGGER_HIDE, Group::ANIM_HIDE);
}

}  // namespace

void AddSceneTransitions(SceneObject& root, TransitionTimes times) {
    AddTransitions(root, times, {{0, 1}, {0, 1}, Ease::OutQuad, Ease::InQuad});
}

// The dialog enters from scale 0.85 but leaves only down to 0.92, a smaller movement out than in.
void AddDialogTransitions(SceneObject& root, TransitionTimes times) {
    AddTransitions(root, times, {{0, 0.85f}, {0, 0.92f}, Ease::OutBack, Ease::InQuad});
}

}  // namespace blocks::gui
