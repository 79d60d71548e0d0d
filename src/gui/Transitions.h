#pragma once
// Show and hide transitions for window templates: an animator whose "Show" and "Hide" states
// drive tweens and end on their own, and a canvas group that fades the window and blocks input
// while it moves. Call one of these in a template's builder:
//
//   templates.Register("Home/Home", [](SceneObject& root) {
//       root.AddComponent<Home>();
//       AddSceneTransitions(root);
//   });
//
// The window starts invisible, so it does not flash before its show transition begins.
#include "platform/core/SceneObject.h"

namespace blocks::gui {

struct TransitionTimes {
    float show = 0.25f;  // seconds
    float hide = 0.2f;
};

inline constexpr TransitionTimes kSceneTransitionTimes{0.3f, 0.2f};
inline constexpr TransitionTimes kDialogTransitionTimes{0.25f, 0.16f};

// Full-screen windows fade in and out.
void AddSceneTransitions(platform::SceneObject& root, TransitionTimes times = kSceneTransitionTimes);
// Dialogs pop in (grow from slightly small with a little overshoot while fading in) and
// shrink a little while fading out.
void AddDialogTransitions(platform::SceneObject& root, TransitionTimes times = kDialogTransitionTimes);

}  // namespace blocks::gui
