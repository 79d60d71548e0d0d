/*
 * Turns raw pointer input into handler calls on scene objects. Process finds the topmost object
 * under the pointer, updates hovering first, then handles the press, move or release. A press
 * fixes the targets for press, click and drag, and later moves and the release go to those targets
 * even when the pointer has left them. This state is kept per pointer id, so several fingers can
 * press and drag independently, while the selected object is shared by all pointers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace blocks::platform {

namespace {

// Inactive, disabled or destroyed components do not count, so the search in FindHandler passes
// over them to an ancestor.
template <class Handler>
bool Handles(const SceneObject& object) {
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        Component& component = object.ComponentAt(i);
        if (component.IsActiveAndEnabled() && !component.IsDestroyed() && dynamic_cast<Handler*>(&component)) return true;
    }
    return false;
}

template <class Handler>
SceneObject* FindHandler(SceneObject* from) {
    for (SceneObject* at = from; at; at = at->Parent()) {
        if (Handles<Handler>(*at)) return at;
    }
    return nullptr;
}

template <class Handler, class Call>
void Execute(SceneObject* target, Call call) {
    if (!target || target->IsDestroyed()) return;
    // The count is taken once, so components a handler adds are not called in this pass; the
    // second bound in the loop covers components a handler removes.
    std::size_t count = target->ComponentCount();
    for (std::size_t i = 0; i < count && i < target->ComponentCount(); ++i) {
        Component& component = target->ComponentAt(i);
        if (!component.IsActiveAndEnabled() || component.IsDestroyed()) continue;
        if (auto* handler = dynamic_cast<Handler*>(&component)) call(*handler);
    }
}

// Depth-first search for the topmost hit. A parent's rectangle does not limit its children unless
// it has an enabled Mask, so a child sticking out of its parent can still be hit.
SceneObject* RaycastFrom(SceneObject& object, Vec2 world) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return nullptr;
    // Switches off hits for the whole subtree, not just for this object.
    if (const auto* group = object.GetComponent<CanvasGroup>(); group && group->Enabled() && !group->blocksRaycasts) {
        return nullptr;
    }
    if (const auto* mask = object.GetComponent<Mask>(); mask && mask->Enabled()) {
        const auto* rect = RectTransform::Of(object);
        if (rect && !rect->ContainsWorldPoint(world)) return nullptr;
    }
    // Children are tried before the object itself and the last sibling first, so children win over
    // parents and later siblings over earlier ones.
    for (std::size_t i = object.ChildCount(); i-- > 0;) {
        if (SceneObject* hit = RaycastFrom(object.Child(i), world)) return hit;
    }
    for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
        auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i));
        if (graphic && graphic->raycastTarget && graphic->IsActiveAndEnabled() && graphic->ContainsWorldPoint(world)) {
            return &object;
        }
    }
    return nullptr;
}

bool IsSelfOrAncestor(const SceneObject* candidate, const SceneObject* of) {
    for (const SceneObject* at = of; at; at = at->Parent()) {
        if (at == candidate) return true;
    }
    return false;
}

}  // namespace

SceneObject* EventSystem::Raycast(Vec2 screen) const {
    Vec3 world = _camera.ScreenToWorldPoint({screen.x, screen.y, 0});
    return RaycastFrom(_scene.Root(), world.XY());
}

SceneObject* EventSystem::Hovered(int pointerId) const {
    for (const auto& pointer : _pointers) {
        if (pointer.id == pointerId) return pointer.hovered.Get();
    }
    return nullptr;
}

// The returned reference holds only until another id is added, since push_back may move the
// entries.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& pointer : _pointers) {
        if (pointer.id == id) return pointer;
    }
    Pointer added;
    added.id = id;
    _pointers.push_back(added);
    return _pointers.back();
}

void EventSystem::Process(const PointerInput& input) {
    Pointer& pointer = PointerFor(input.pointerId);
    PointerEvent event;
    event.pointerId = input.pointerId;
    event.position = input.position;
    event.pressPosition = pointer.down ? pointer.pressPosition : input.position;
    // Must be computed before lastPosition is overwritten below, or the delta would always be
    // zero.
    event.delta = input.position - pointer.lastPosition;
    event.camera = &_camera;
    pointer.lastPosition = input.position;
    SceneObject* hit = Raycast(input.position);
    UpdateHover(pointer, event, hit);
    switch (input.kind) {
        case PointerInput::Kind::Down: Down(pointer, event, hit); break;
        case PointerInput::Kind::Move: Move(pointer, event); break;
        case PointerInput::Kind::Up:
            Up(pointer, event, hit);
            // A lifted finger no longer points at anything, so the hovered chain gets its exit
            // calls; a mouse keeps hovering after the button is released.
            if (input.touch) UpdateHover(pointer, event, nullptr);
            break;
    }
}

void EventSystem::Down(Pointer& pointer, PointerEvent& event, SceneObject* hit) {
    pointer.down = true;
    pointer.dragging = false;
    pointer.pressPosition = event.position;
    event.pressPosition = event.position;
    // Each target is searched on its own, so a press may go to a child while the click or drag
    // goes to one of its ancestors.
    pointer.pressTarget = FindHandler<PointerDownHandler>(hit);
    pointer.clickTarget = FindHandler<PointerClickHandler>(hit);
    SceneObject* drag = FindHandler<DragHandler>(hit);
    pointer.dragTarget = drag ? drag : FindHandler<BeginDragHandler>(hit);
    // A press that finds neither handler clears the selection, which also ends text editing. It is
    // set before the handlers run, so a handler's own SetSelected call stays in force.
    _selected = pointer.pressTarget.Get() ? pointer.pressTarget : pointer.clickTarget;
    Execute<PointerDownHandler>(pointer.pressTarget.Get(), [&](auto& handler) { handler.OnPointerDown(event); });
}

void EventSystem::Move(Pointer& pointer, PointerEvent& event) {
    if (!pointer.down || !pointer.dragTarget) return;
    if (!pointer.dragging) {
        // With a threshold of 10, a move of (6, 8) has length 10 and starts the drag, while (6, 7)
        // does not. The event that starts it is also delivered as the first OnDrag.
        if ((event.position - pointer.pressPosition).Length() < dragThreshold) return;
        pointer.dragging = true;
        event.dragging = true;
        Execute<BeginDragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnBeginDrag(event); });
    }
    event.dragging = true;
    Execute<DragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnDrag(event); });
}

void EventSystem::Up(Pointer& pointer, PointerEvent& event, SceneObject* hit) {
    if (!pointer.down) return;
    event.dragging = pointer.dragging;
    if (pointer.dragging) {
        Execute<EndDragHandler>(pointer.dragTarget.Get(), [&](auto& handler) { handler.OnEndDrag(event); });
    }
    Execute<PointerUpHandler>(pointer.pressTarget.Get(), [&](auto& handler) { handler.OnPointerUp(event); });
    SceneObject* clickTarget = pointer.clickTarget.Get();
    // A click needs a release over the same click handler, not the same object: pressing a
    // button's label and releasing on its background still counts. Once a drag has begun there is
    // no click, but without a drag target movement alone does not prevent one.
    if (clickTarget && !pointer.dragging && FindHandler<PointerClickHandler>(hit) == clickTarget) {
        Execute<PointerClickHandler>(clickTarget, [&](auto& handler) { handler.OnPointerClick(event); });
    }
    pointer.down = false;
    pointer.dragging = false;
    pointer.pressTarget.Reset();
    pointer.clickTarget.Reset();
    pointer.dragTarget.Reset();
}

// Only the differing parts of the two ancestor chains are told. Moving from child B to child C of
// the same parent A exits B and enters C, while A hears nothing. A null hit exits the whole old
// chain.
void EventSystem::UpdateHover(Pointer& pointer, const PointerEvent& event, SceneObject* hit) {
    SceneObject* old = pointer.hovered.Get();
    if (old == hit) return;
    for (SceneObject* at = old; at; at = at->Parent()) {
        if (IsSelfOrAncestor(at, hit)) break;
        Execute<PointerExitHandler>(at, [&](auto& handler) { handler.OnPointerExit(event); });
    }
    // Set between the two loops, so Hovered gives the old object to exit handlers and the new one
    // to enter handlers.
    pointer.hovered = hit;
    for (SceneObject* at = hit; at; at = at->Parent()) {
        if (IsSelfOrAncestor(at, old)) break;
        Execute<PointerEnterHandler>(at, [&](auto& handler) { handler.OnPointerEnter(event); });
    }
}

}  // namespace blocks::platform
