#pragma once
// The engine without a window: the scene with its canvas and camera, the frame clock, input,
// the event system, the dependency-injection container and the templates. The main loop calls
// Step() once per frame; tests create one with the fixed clock, add objects, feed pointers and
// keys and step frame by frame.
//
// The container starts with the engine's own parts bound: Engine, Container, TemplateRegistry,
// KeyState, EventSystem and Camera.
//
// A frame: clock -> template loads and next-frame work -> keys and pointers -> updates ->
// routines -> tweens -> late updates (layout, animators' followers) -> deferred destruction.
#include <memory>
#include <vector>

#include "platform/assets/Templates.h"
#include "platform/core/Scene.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"
#include "platform/time/FrameClock.h"
#include "platform/ui/Camera.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {

inline constexpr Vec2 kLayoutSize{540, 960};

class Engine {
public:
    explicit Engine(std::unique_ptr<FrameClock> clock = std::make_unique<FixedFrameClock>(60));
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    Scene& GetScene() { return _scene; }
    // The root of everything drawn: a 540 x 960 rectangle centred on the world origin. Its first
    // child holds the camera.
    SceneObject& Canvas() { return _scene.Root(); }
    Camera& MainCamera() { return *_camera; }
    EventSystem& Events() { return _events; }
    const KeyState& Keys() const { return _keys; }
    Container& Injector() { return _container; }
    TemplateRegistry& Templates() { return _templates; }
    const FrameTime& Time() const { return _scene.Time(); }

    void Step();
    void StepFrames(int count);

    // Input delivered at the start of the next frame, in order.
    void QueuePointer(PointerInput input) { _pointers.push_back(input); }
    void PointerDown(Vec2 screen, int pointerId = 0) { QueuePointer({PointerInput::Kind::Down, pointerId, screen}); }
    void PointerMove(Vec2 screen, int pointerId = 0) { QueuePointer({PointerInput::Kind::Move, pointerId, screen}); }
    void PointerUp(Vec2 screen, int pointerId = 0) { QueuePointer({PointerInput::Kind::Up, pointerId, screen}); }
    void TouchUp(Vec2 screen, int pointerId = 0) { QueuePointer({PointerInput::Kind::Up, pointerId, screen, true}); }
    void SetKey(Key key, bool down) { _keyChanges.push_back({key, down}); }
    // A tap as a finger makes it: down over the object's centre, a frame, up, a frame to act.
    void Tap(const SceneObject& object);
    // The back key held for one frame and released for one.
    void PressBack();
    void AddTypedText(std::string text) { _typed += std::move(text); }
    // The input method's text being composed (empty when it commits or cancels).
    void SetComposition(std::string text) { _keys.SetComposition(std::move(text)); }

    // The frame rate the loop aims at when it runs in real time.
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int rate) { _targetFrameRate = rate > 0 ? rate : 60; }

    void RequestQuit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

private:
    struct KeyChange {
        Key key;
        bool down;
    };
    void DeliverInput();

    std::unique_ptr<FrameClock> _clock;
    // Declared before the scene so that components can still reach them while it is torn down.
    KeyState _keys;
    Container _container;
    TemplateRegistry _templates;
    Scene _scene;
    Camera* _camera = nullptr;
    EventSystem _events;
    std::vector<PointerInput> _pointers;
    std::vector<PointerInput> _deliveringPointers;
    std::vector<KeyChange> _keyChanges;
    std::string _typed;
    int _targetFrameRate = 60;
    bool _quitRequested = false;
};

}  // namespace blocks::platform
