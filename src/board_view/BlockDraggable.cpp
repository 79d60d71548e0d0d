/*
 * Places the piece at `_dragPoint` plus `_offsetDrag` throughout a touch. Pressing starts a tween
 * that raises the offset, dragging moves the point, and releasing stops the rise and leaves the
 * outcome to the listener, or to Return when there is none.
 */
#include "board_view/BlockDraggable.h"

#include "board_view/BlockView.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::board_view {

using platform::Vec3;

bool BlockDraggable::Enable() const { return _raycast && _raycast->raycastTarget; }

void BlockDraggable::SetEnable(bool enable) {
    if (_raycast) _raycast->raycastTarget = enable;
}

Vec3 BlockDraggable::PointOfTouch(const platform::PointerEvent& event) const {
    if (!event.camera) return {};
    const Vec3 eye = event.camera->Owner().WorldPosition();
    // ScreenToWorldPoint needs a distance from the camera; this one puts the touch at the piece's
    // own depth.
    const float depth = Owner().WorldPosition().z - eye.z;
    return event.camera->ScreenToWorldPoint({event.position.x, event.position.y, depth});
}

void BlockDraggable::UpdatePosition() {
    Owner().SetWorldPosition(_dragPoint + _offsetDrag);
    Vec3 local = Owner().LocalPosition();
    Owner().SetLocalPosition({local.x, local.y, 0});
}

void BlockDraggable::OnPointerDown(const platform::PointerEvent&) {
    // Until a drag begins, the piece's own position stands in for the finger, so it rises straight
    // from where it lies.
    _dragPoint = Owner().WorldPosition();
    _offsetDrag = {};
    UpdatePosition();
    if (_offsetTweener.IsActive()) _offsetTweener.Kill();
    auto rise = [this](float v) {
        _offsetDrag = Vec3::Up() * v;
        UpdatePosition();
    };
    _offsetTweener = platform::TweenValue(*this, Owner(), 0, _offet, _offetTime, rise).SetEase(_offetEase);
    if (_blockView) _blockView->ChangeCellSize(BlockView::kDragging, _offetTime);
}

void BlockDraggable::OnBeginDrag(const platform::PointerEvent& event) {
    _dragPoint = PointOfTouch(event);
    // Takes the present gap as the offset, so the piece does not jump to the finger. A rise still
    // running replaces it with a purely upward offset on its next step.
    _offsetDrag = Owner().WorldPosition() - _dragPoint;
    if (Listener && _blockView) Listener->BeginDrag(*_blockView);
}

void BlockDraggable::OnDrag(const platform::PointerEvent& event) {
    _dragPoint = PointOfTouch(event);
    UpdatePosition();
    if (Listener && _blockView) Listener->Dragging(*_blockView);
}

void BlockDraggable::OnPointerUp(const platform::PointerEvent&) {
    if (_offsetTweener.IsActive()) _offsetTweener.Kill();
    _offsetTweener = {};
    if (Listener && _blockView) {
        // From here the listener owns the outcome: it must call Return itself if it refuses the
        // piece.
        Listener->Dropped(*_blockView);
        return;
    }
    Return();
}

void BlockDraggable::Return() {
    const float distance = Owner().LocalPosition().Length();
    // The slot is the local origin, so the distance is the length of the local position: 300 units
    // at speed 200 take 1.5 seconds. A piece already home, or a speed of zero, skips the tween.
    const float time = _returnSpeed > 0 ? distance / _returnSpeed : 0;
    if (time <= 0) {
        Owner().SetLocalPosition({});
        if (_blockView) _blockView->ChangeCellSize(BlockView::kSmall, 0);
        return;
    }
    _returnTweener = platform::TweenLocalPosition(Owner(), {}, time).SetEase(_returnEase);
    if (_blockView) _blockView->ChangeCellSize(BlockView::kSmall, time);
}

}  // namespace blocks::board_view

namespace blocks::board_view {

void BlockDraggable::StopMoving() {
    if (_offsetTweener.IsActive()) _offsetTweener.Kill();
    if (_returnTweener.IsActive()) _returnTweener.Kill();
}

}  // namespace blocks::board_view
