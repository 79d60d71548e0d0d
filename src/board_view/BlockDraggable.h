#pragma once
// Turns a touch on a waiting piece into a lifted piece that follows the finger: it rises by
// `_offet` and grows to the dragging size, reports the drag to its listener, and glides back
// to its slot when the listener refuses the drop (or when there is no listener).
#include "base/BaseBehaviour.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {
class Graphic;
}

namespace blocks::board_view {

class BlockView;

class IBlockDraggableListener {
public:
    virtual ~IBlockDraggableListener() = default;
    virtual void BeginDrag(BlockView& block) = 0;
    virtual void Dragging(BlockView& block) = 0;
    virtual void Dropped(BlockView& block) = 0;
};

class BlockDraggable : public base::BaseBehaviour,
                       public platform::PointerDownHandler,
                       public platform::BeginDragHandler,
                       public platform::DragHandler,
                       public platform::EndDragHandler,
                       public platform::PointerUpHandler {
public:
    float _offet = 150;  // world units above the finger
    float _offetTime = 0.2f;
    platform::Ease _offetEase = platform::Ease::InCirc;
    float _returnSpeed = 200;  // local units per second
    platform::Ease _returnEase = platform::Ease::InCirc;

    IBlockDraggableListener* Listener = nullptr;

    void Bind(BlockView& blockView, platform::Graphic& raycast) {
        _blockView = &blockView;
        _raycast = &raycast;
    }
    // Whether the piece takes touches.
    bool Enable() const;
    void SetEnable(bool enable);

    // Glides back to the slot and shrinks to the small size over the same time.
    void Return();
    // Stops the rise and the glide: the piece is leaving its slot (placed) and must not be
    // carried along when it is dealt again.
    void StopMoving();

    void OnPointerDown(const platform::PointerEvent& event) override;
    void OnBeginDrag(const platform::PointerEvent& event) override;
    void OnDrag(const platform::PointerEvent& event) override;
    void OnEndDrag(const platform::PointerEvent&) override {}
    void OnPointerUp(const platform::PointerEvent& event) override;

private:
    platform::Vec3 PointOfTouch(const platform::PointerEvent& event) const;
    void UpdatePosition();

    BlockView* _blockView = nullptr;
    platform::Graphic* _raycast = nullptr;
    platform::Vec3 _offsetDrag;
    platform::Vec3 _dragPoint;
    platform::Tween _offsetTweener;
    platform::Tween _returnTweener;
};

}  // namespace blocks::board_view
