#pragma once
// A behaviour attached to a scene object. The engine calls its hooks:
//   OnCreate   once, when its object is first active in a scene (after injection);
//   OnEnable / OnDisable  when it starts or stops taking part in frames;
//   OnStart    once, before its first OnUpdate;
//   OnUpdate, OnLateUpdate  every frame while active and enabled;
//   OnDestroy  when it is destroyed at the end of a frame.
// Routines it starts stop when it is destroyed or its object becomes inactive.
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/FrameClock.h"

namespace blocks::platform {

class Container;
class Scene;
class SceneObject;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& Owner() const { return *_owner; }
    Scene* GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Active in the hierarchy, enabled and not destroyed.
    bool IsActiveAndEnabled() const { return _live; }

    // Routines run on the scene's scheduler; starting one on an inactive component is refused.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // Destroys this component at the end of the frame.
    void Destroy();
    bool IsDestroyed() const { return _destroyRequested; }

    // Receives collaborators from the container; called for scene components after binding
    // and for every new window and pool copy with all their descendants.
    virtual void OnInject(const Container& container) { (void)container; }

protected:
    Component() = default;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnUpdate(const FrameTime& time) { (void)time; }
    virtual void OnLateUpdate(const FrameTime& time) { (void)time; }
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class Scene;
    void SyncLifecycle();
    void RunStartIfNeeded();
    void RunDestroy();

    SceneObject* _owner = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _started = false;
    bool _live = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
};

}  // namespace blocks::platform
