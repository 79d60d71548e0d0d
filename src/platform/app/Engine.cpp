/*
 * Builds the scene with its canvas and camera, then advances it one frame at a time. Input calls
 * only queue; Step hands the queues over before the updates, so objects see that input in the same
 * frame.
 */
#include "platform/app/Engine.h"

#include "platform/ui/RectTransform.h"

namespace blocks::platform {

namespace {
Camera& MakeCamera(Scene& scene) {
    SceneObject& canvas = scene.Root();
    canvas.AddComponent<RectTransform>(kLayoutSize);
    SceneObject& holder = canvas.CreateChild("Camera");
    holder.SetLocalPosition({0, 0, -10});
    return holder.AddComponent<Camera>(kLayoutSize);
}
}  // namespace

// The event system needs the camera, so the scene, camera and events must stay declared in that
// order.
Engine::Engine(std::unique_ptr<FrameClock> clock)
    : _clock(std::move(clock)), _camera(&MakeCamera(_scene)), _events(_scene, *_camera) {
    _container.Bind(*this);
    _container.Bind(_container);
    _container.Bind(_templates);
    _container.Bind(_keys);
    _container.Bind(_events);
    _container.Bind(*_camera);
}

Engine::~Engine() = default;

void Engine::Step() {
    FrameTime time = _clock->NextFrame();
    _keys.BeginFrame();
    _templates.CompletePendingLoads();
    _scene.BeginFrame(time);
    DeliverInput();
    _scene.Update();
    _scene.RunRoutines();
    _scene.RunTweens();
    _scene.LateUpdate();
    _scene.EndFrame();
}

void Engine::StepFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Engine::Tap(const SceneObject& object) {
    Vec2 screen = MainCamera().WorldToScreenPoint(object.WorldPosition());
    // Down and up get a frame each, so objects can react to the press before the release.
    PointerDown(screen);
    Step();
    PointerUp(screen);
    Step();
}

void Engine::PressBack() {
    SetKey(Key::Back, true);
    Step();
    SetKey(Key::Back, false);
    Step();
}

void Engine::DeliverInput() {
    for (const auto& change : _keyChanges) _keys.Set(change.key, change.down);
    _keyChanges.clear();
    if (!_typed.empty()) {
        _keys.AddTypedText(_typed);
        _typed.clear();
    }
    // Swapping lets handlers queue new pointers while this list is being walked; those wait for
    // the next frame.
    _deliveringPointers.swap(_pointers);
    for (const auto& input : _deliveringPointers) _events.Process(input);
    _deliveringPointers.clear();
}

}  // namespace blocks::platform
