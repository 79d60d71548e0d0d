/*
 * Advances the object tree by one frame, with the time stored in BeginFrame shared by the later
 * phases. Update and LateUpdate each list the live components afresh, parents before children, and
 * check every entry again before calling it, because an earlier hook may have switched it off.
 * Destroy requests wait in two queues of weak references until EndFrame, so a request made during
 * a phase does not free a listed component.
 */
#include "platform/core/Scene.h"

#include "log/Log.h"

namespace blocks::platform {

Scene::Scene() : _root(std::make_unique<SceneObject>("Root")) { _root->SetSceneRecursive(this); }

Scene::~Scene() {
    // The hooks must run here, while the scheduler and tweens still exist: _root is declared
    // first, so it is freed after them. The second StopAll catches routines started by those
    // hooks.
    _routines.StopAll();
    _root->DestroyNow();
    _routines.StopAll();
    _tweens.KillAll();
}

void Scene::Step(const FrameTime& time) {
    BeginFrame(time);
    Update();
    RunRoutines();
    RunTweens();
    LateUpdate();
    EndFrame();
}

void Scene::BeginFrame(const FrameTime& time) {
    _time = time;
    _routines.SetNow(time.time);
    // Work that calls NextFrame lands in the other vector and waits a frame, and the loop's vector
    // does not grow under it.
    _runningNextFrame.swap(_nextFrame);
    for (auto& work : _runningNextFrame) work();
    _runningNextFrame.clear();
    _mainThread.Drain();
}

namespace {

void CollectLive(SceneObject& object, std::vector<Component*>& out) {
    // An inactive object ends the walk for its whole subtree, so ActiveSelf is enough here.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled() && !component.IsDestroyed()) out.push_back(&component);
    }
    for (std::size_t i = 0; i < object.ChildCount(); ++i) CollectLive(object.Child(i), out);
}

bool StillRuns(const Component& component) {
    return component.IsActiveAndEnabled() && !component.IsDestroyed() && !component.Owner().IsDestroyed();
}

}  // namespace

void Scene::SnapshotLiveComponents() {
    _walk.clear();
    CollectLive(*_root, _walk);
}

void Scene::Update() {
    SnapshotLiveComponents();
    for (Component* component : _walk) {
        if (!StillRuns(*component)) continue;
        component->RunStartIfNeeded();
        // OnStart may have disabled or destroyed the component.
        if (StillRuns(*component)) component->OnUpdate(_time);
    }
}

void Scene::RunRoutines() { _routines.Tick(_time.time); }

void Scene::RunTweens() { _tweens.Advance(_time.deltaTime); }

void Scene::LateUpdate() {
    SnapshotLiveComponents();
    for (Component* component : _walk) {
        // A component enabled after Update waits for its OnStart before it gets a late update.
        if (StillRuns(*component) && component->_started) component->OnLateUpdate(_time);
    }
}

void Scene::QueueDestroy(Object& object) {
    if (auto* sceneObject = dynamic_cast<SceneObject*>(&object)) {
        _destroyObjects.emplace_back(sceneObject);
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        _destroyComponents.emplace_back(component);
    }
}

void Scene::EndFrame() {
    // Destruction hooks may destroy more; keep going until nothing is left.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // Taking the batch out leaves the member free for requests made by the hooks; the outer
        // loop picks those up.
        auto components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (auto& ref : components) {
            Component* component = ref.Get();
            if (!component) continue;
            SceneObject& owner = component->Owner();
            component->RunDestroy();
            owner.RemoveDestroyedComponents();
        }
        auto objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (auto& ref : objects) {
            SceneObject* object = ref.Get();
            if (!object || !object->Parent()) continue;
            object->DestroyNow();
            object->Detach().reset();
        }
    }
}

}  // namespace blocks::platform
