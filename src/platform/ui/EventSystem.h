#pragma once
// Routes pointers to the topmost hit: pointer down, up, click, enter, exit, and begin drag,
// drag and end drag once the pointer has moved past a small threshold. Mouse and touch alike.
// A handler is any component of the hit object, or of the nearest ancestor that has one,
// implementing the matching interface.
#include <vector>

#include "platform/core/Object.h"
#include "platform/input/Input.h"

namespace blocks::platform {

class Camera;
class Scene;
class SceneObject;

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;       // screen point, layout units
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // movement since the previous event
    const Camera* camera = nullptr;  // the camera that saw the press
    bool dragging = false;
};

struct PointerDownHandler { virtual ~PointerDownHandler() = default; virtual void OnPointerDown(const PointerEvent& event) = 0; };
struct PointerUpHandler { virtual ~PointerUpHandler() = default; virtual void OnPointerUp(const PointerEvent& event) = 0; };
struct PointerClickHandler { virtual ~PointerClickHandler() = default; virtual void OnPointerClick(const PointerEvent& event) = 0; };
struct PointerEnterHandler { virtual ~PointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEvent& event) = 0; };
struct PointerExitHandler { virtual ~PointerExitHandler() = default; virtual void OnPointerExit(const PointerEvent& event) = 0; };
struct BeginDragHandler { virtual ~BeginDragHandler() = default; virtual void OnBeginDrag(const PointerEvent& event) = 0; };
struct DragHandler { virtual ~DragHandler() = default; virtual void OnDrag(const PointerEvent& event) = 0; };
struct EndDragHandler { virtual ~EndDragHandler() = default; virtual void OnEndDrag(const PointerEvent& event) = 0; };

class EventSystem {
public:
    static constexpr float kDefaultDragThreshold = 10;  // layout units

    EventSystem(Scene& scene, const Camera& camera) : _scene(scene), _camera(camera) {}

    float dragThreshold = kDefaultDragThreshold;

    void Process(const PointerInput& input);
    // The topmost object with a graphic that takes pointers under a screen point, or null.
    SceneObject* Raycast(Vec2 screen) const;
    // The object under the pointer that was hovered last.
    SceneObject* Hovered(int pointerId = 0) const;
    // The object that took the last press (text inputs keep the keyboard while selected).
    SceneObject* Selected() const { return _selected.Get(); }
    void SetSelected(SceneObject* object) { _selected = object; }

private:
    struct Pointer {
        int id = 0;
        bool down = false;
        bool dragging = false;
        Vec2 pressPosition;
        Vec2 lastPosition;
        Ref<SceneObject> pressTarget;
        Ref<SceneObject> clickTarget;
        Ref<SceneObject> dragTarget;
        Ref<SceneObject> hovered;
    };
    Pointer& PointerFor(int id);
    void Down(Pointer& pointer, PointerEvent& event, SceneObject* hit);
    void Move(Pointer& pointer, PointerEvent& event);
    void Up(Pointer& pointer, PointerEvent& event, SceneObject* hit);
    void UpdateHover(Pointer& pointer, const PointerEvent& event, SceneObject* hit);

    Scene& _scene;
    const Camera& _camera;
    std::vector<Pointer> _pointers;
    Ref<SceneObject> _selected;
};

}  // namespace blocks::platform
