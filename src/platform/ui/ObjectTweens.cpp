/*
 * Starts and stops animations of object properties in the tween runner of the object's scene. Each
 * function reads the start value when called and passes a function that blends from it to the
 * goal. Tweens are registered under the address of the object they change, and KillTweens uses
 * that same address to find them.
 */
#include "platform/ui/ObjectTweens.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "log/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace blocks::platform {

namespace {

// Without a scene there is no runner: the result is an empty Tween and the target keeps its
// current value. The alive flag goes along because the apply functions hold plain references to
// their target.
Tween Start(Object& target, SceneObject& inScene, float duration, TweenRunner::Apply apply) {
    Scene* scene = inScene.GetScene();
    if (!scene) {
        log::Warn("Tween not started: \"{}\" is not in a scene", inScene.Name());
        return {};
    }
    return scene->Tweens().Start(static_cast<const void*>(&target), target.AliveFlag(), duration, std::move(apply));
}

}  // namespace

Tween TweenLocalPosition(SceneObject& object, Vec3 to, float duration) {
    Vec3 from = object.LocalPosition();
    return Start(object, object, duration, [&object, from, to](float t) { object.SetLocalPosition(Lerp(from, to, t)); });
}

Tween TweenLocalY(SceneObject& object, float to, float duration) {
    float from = object.LocalPosition().y;
    return Start(object, object, duration, [&object, from, to](float t) {
        // The position is read again on each step, so changes made to x and z by other code during
        // the tween are kept.
        Vec3 at = object.LocalPosition();
        at.y = Lerp(from, to, t);
        object.SetLocalPosition(at);
    });
}

// Start and goal are world positions, so the object heads for the same point even when its parent
// moves.
Tween TweenWorldPosition(SceneObject& object, Vec3 to, float duration) {
    Vec3 from = object.WorldPosition();
    return Start(object, object, duration, [&object, from, to](float t) { object.SetWorldPosition(Lerp(from, to, t)); });
}

Tween TweenLocalScale(SceneObject& object, Vec3 to, float duration) {
    Vec3 from = object.LocalScale();
    return Start(object, object, duration, [&object, from, to](float t) { object.SetLocalScale(Lerp(from, to, t)); });
}

Tween TweenLocalRotation(SceneObject& object, float toDegrees, float duration) {
    float from = object.LocalRotation();
    // Degrees are blended as plain numbers, without taking the shorter way round: from 350 to 10
    // the halfway angle is 180.
    return Start(object, object, duration,
                 [&object, from, toDegrees](float t) { object.SetLocalRotation(Lerp(from, toDegrees, t)); });
}

Tween TweenColor(Graphic& graphic, Color to, float duration) {
    Color from = graphic.color;
    return Start(graphic, graphic.Owner(), duration, [&graphic, from, to](float t) { graphic.color = Lerp(from, to, t); });
}

Tween TweenAlpha(Graphic& graphic, float to, float duration) {
    float from = graphic.color.a;
    return Start(graphic, graphic.Owner(), duration, [&graphic, from, to](float t) { graphic.color.a = Lerp(from, to, t); });
}

Tween TweenAlpha(CanvasGroup& group, float to, float duration) {
    float from = group.alpha;
    return Start(group, group.Owner(), duration, [&group, from, to](float t) { group.alpha = Lerp(from, to, t); });
}

// The owner identifies the tween and supplies the alive flag, while inScene only supplies the
// runner. The set function must not be empty, since calling an empty std::function throws.
Tween TweenValue(Object& owner, SceneObject& inScene, float from, float to, float duration, std::function<void(float)> set) {
    return Start(owner, inScene, duration, [from, to, set = std::move(set)](float t) { set(Lerp(from, to, t)); });
}

Tween TweenValue(Component& owner, float from, float to, float duration, std::function<void(float)> set) {
    return TweenValue(owner, owner.Owner(), from, to, duration, std::move(set));
}

// Tweens of the object's graphics or canvas group are registered under those components, so they
// are not matched here.
void KillTweens(SceneObject& object, bool complete) {
    if (Scene* scene = object.GetScene()) scene->Tweens().KillAllOf(static_cast<Object*>(&object), complete);
}

void KillTweens(Graphic& graphic, bool complete) {
    // The cast to Object* yields the address Start registered; in a class with several bases a
    // pointer to the derived type may differ from it.
    if (Scene* scene = graphic.GetScene()) scene->Tweens().KillAllOf(static_cast<Object*>(&graphic), complete);
}

}  // namespace blocks::platform
