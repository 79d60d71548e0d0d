/*
 * Turns changes of activity, enabling and destruction into hook calls. SyncLifecycle compares the
 * wanted state with _live and calls OnEnable or OnDisable only when they differ, so it can be
 * repeated freely. Destroy only marks and queues the component; RunDestroy does the teardown
 * later, and routines run on the owner's scene.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "log/Log.h"

namespace blocks::platform {

Scene* Component::GetScene() const { return _owner ? _owner->GetScene() : nullptr; }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    SyncLifecycle();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    Scene* scene = GetScene();
    if (!scene || _destroyed || !_owner->ActiveInHierarchy()) {
        log::Warn("Routine not started: \"{}\" is not active in a scene", _owner ? _owner->Name() : "");
        return {};
    }
    return scene->Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    if (Scene* scene = GetScene()) scene->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (Scene* scene = GetScene()) scene->Routines().StopAllOf(this);
}

void Component::Destroy() {
    if (_destroyRequested) return;
    _destroyRequested = true;
    if (Scene* scene = GetScene()) scene->QueueDestroy(*this);
}

void Component::SyncLifecycle() {
    auto objectActiveNow = [this] { return !_destroyed && GetScene() && _owner->ActiveInHierarchy(); };
    bool objectActive = objectActiveNow();
    if (objectActive && !_created) {
        // Set before the hook, so a sync started from inside OnCreate does not call it again.
        _created = true;
        OnCreate();
        objectActive = objectActiveNow();  // creation may have deactivated the object
    }
    bool shouldLive = objectActive && _enabled;
    if (shouldLive == _live) return;
    _live = shouldLive;
    if (_live) {
        OnEnable();
        return;
    }
    OnDisable();
    // A disabled component keeps its routines as long as its object stays active.
    if (!objectActive) StopAllRoutines();
}

void Component::RunStartIfNeeded() {
    if (_started) return;
    _started = true;
    OnStart();
}

void Component::RunDestroy() {
    if (_destroyed) return;
    _destroyed = true;
    if (_live) {
        _live = false;
        OnDisable();
    }
    StopAllRoutines();
    // A component that was never active in a scene had no OnCreate, so it gets no OnDestroy.
    if (_created) OnDestroy();
    StopAllRoutines();  // OnDestroy must not leave routines behind either
}

}  // namespace blocks::platform
