#pragma once
// Ready-made tweens of scene objects and UI values. Each is owned by what it animates (it
// ends when that is destroyed) and starts from the value read at the call.
#include <functional>

#include "platform/core/Math.h"

namespace blocks::platform {

class CanvasGroup;
class Component;
class Graphic;
class Object;
class SceneObject;
class Tween;

Tween TweenLocalPosition(SceneObject& object, Vec3 to, float duration);
Tween TweenLocalY(SceneObject& object, float to, float duration);
Tween TweenWorldPosition(SceneObject& object, Vec3 to, float duration);
Tween TweenLocalScale(SceneObject& object, Vec3 to, float duration);
Tween TweenLocalRotation(SceneObject& object, float toDegrees, float duration);
Tween TweenColor(Graphic& graphic, Color to, float duration);
Tween TweenAlpha(Graphic& graphic, float to, float duration);
Tween TweenAlpha(CanvasGroup& group, float to, float duration);
// A float from `from` to `to`, handed to `set` at every step; bound to `owner`.
Tween TweenValue(Object& owner, SceneObject& inScene, float from, float to, float duration, std::function<void(float)> set);
// The same, bound to a component (a count-up of a score text, a volume fade).
Tween TweenValue(Component& owner, float from, float to, float duration, std::function<void(float)> set);
// Stops every tween started by the helpers above on this target.
void KillTweens(SceneObject& object, bool complete = false);
void KillTweens(Graphic& graphic, bool complete = false);

}  // namespace blocks::platform
