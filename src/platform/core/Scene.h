#pragma once
// The scene: the root of the object tree, the routine scheduler and the tween runner, and the
// frame phases that walk them. A frame is:
//   BeginFrame (time, next-frame work) -> Update -> Routines -> Tweens -> LateUpdate -> EndFrame
// Components walked in a phase are a snapshot taken at the start of the phase; objects destroyed
// during a frame go at its end.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/MainThreadQueue.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/routine/RoutineScheduler.h"
#include "platform/time/FrameClock.h"
#include "platform/tween/Tween.h"

namespace blocks::platform {

class Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    SceneObject& Root() { return *_root; }
    RoutineScheduler& Routines() { return _routines; }
    TweenRunner& Tweens() { return _tweens; }
    MainThreadQueue& MainThread() { return _mainThread; }
    const FrameTime& Time() const { return _time; }

    // Runs `work` at the start of the next frame.
    void NextFrame(std::function<void()> work) { _nextFrame.push_back(std::move(work)); }

    // The whole frame, phase by phase.
    void Step(const FrameTime& time);
    void BeginFrame(const FrameTime& time);
    void Update();
    void RunRoutines();
    void RunTweens();
    void LateUpdate();
    void EndFrame();

private:
    friend class SceneObject;
    friend class Component;
    void QueueDestroy(Object& object);
    void SnapshotLiveComponents();

    std::unique_ptr<SceneObject> _root;
    RoutineScheduler _routines;
    TweenRunner _tweens;
    MainThreadQueue _mainThread;
    FrameTime _time;
    std::vector<std::function<void()>> _nextFrame;
    std::vector<std::function<void()>> _runningNextFrame;
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<Component*> _walk;  // reused every phase
};

}  // namespace blocks::platform
