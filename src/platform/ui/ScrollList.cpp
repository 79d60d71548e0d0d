/*
 * Shows a long list through a small ring of reused row objects. Drags, momentum and SetCount all
 * go through ScrollTo, which clamps the offset and has Refresh place the rows and bind those that
 * changed index. The pool grows when the viewport does and does not shrink; spare rows are
 * switched off.
 */
#include "platform/ui/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Templates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace blocks::platform {

void ScrollList::OnCreate() { _content = &Owner().CreateChild("Content"); }

float ScrollList::ViewportHeight() const {
    const auto* rect = RectTransform::Of(Owner());
    return rect ? rect->Size().y : 0.0f;
}

// Ten rows of 50 in a viewport of 300 give 200; a list shorter than the viewport gives 0, so it
// cannot scroll.
float ScrollList::MaxOffset() const { return std::max(0.0f, _count * _itemHeight - ViewportHeight()); }

void ScrollList::SetCount(int count) {
    _count = std::max(0, count);
    // No row has index -1, so Refresh binds each shown row again even where its index stays the
    // same.
    for (auto& row : _rows) row.index = -1;  // rebind everything
    ScrollTo(_offset);
}

void ScrollList::ScrollTo(float offset) {
    float before = _offset;
    _offset = std::clamp(offset, 0.0f, MaxOffset());
    Refresh();
    // Raised after Refresh, so listeners find the rows already placed, and skipped when clamping
    // leaves the offset as it was.
    if (_offset != before) onScrolled.Invoke(_offset);
}

SceneObject* ScrollList::ItemFor(int index) const {
    for (const auto& row : _rows) {
        // A hidden row keeps its last index, so the index alone does not prove that it is showing.
        if (row.index == index && row.object->ActiveSelf()) return row.object;
    }
    return nullptr;
}

void ScrollList::Refresh() {
    if (!_content || _itemHeight <= 0) return;
    float viewport = ViewportHeight();
    // The extra row covers a partial one at each end: a viewport of 250 with rows of 100 needs 4,
    // as offset 60 shows parts of rows 0 to 3.
    auto wanted = static_cast<std::size_t>(std::ceil(viewport / _itemHeight)) + 1;
    while (_rows.size() < wanted) {
        SceneObject& made = Instantiate(*_template, *_content, _injector);
        _rows.push_back({&made, -1});
    }
    int first = static_cast<int>(std::floor(_offset / _itemHeight));
    int slots = static_cast<int>(_rows.size());
    float top = viewport / 2;
    // With 4 slots and first = 5, slots 0 to 3 get rows 8, 5, 6 and 7.
    for (int slot = 0; slot < slots; ++slot) {
        // Row i always lives in slot i mod slots, so scrolling rebinds only the rows that came in.
        int index = first + ((slot - first % slots) + slots) % slots;
        Row& row = _rows[slot];
        bool shown = index < _count && index >= 0;
        row.object->SetActive(shown);
        if (!shown) continue;
        row.object->SetLocalPosition({0, top - (index + 0.5f) * _itemHeight + _offset, 0});
        if (row.index != index) {
            row.index = index;
            if (bindItem) bindItem(*row.object, index);
        }
    }
}

void ScrollList::OnBeginDrag(const PointerEvent&) {
    _dragging = true;
    _velocity = 0;
}

void ScrollList::OnDrag(const PointerEvent& event) {
    // Screen y grows downwards: moving the finger up scrolls further down the list.
    float moved = -event.delta.y;
    ScrollTo(_offset + moved);
    float dt = GetScene() ? GetScene()->Time().deltaTime : 0.0f;
    _lastDragSpeed = dt > 0 ? moved / dt : 0;
}

void ScrollList::OnEndDrag(const PointerEvent&) {
    _dragging = false;
    _velocity = _lastDragSpeed;
    _lastDragSpeed = 0;
}

void ScrollList::OnUpdate(const FrameTime& time) {
    if (_dragging || _velocity == 0) return;
    ScrollTo(_offset + _velocity * time.deltaTime);
    // At deceleration 4 a frame of 0.1 s keeps 0.6 of the speed; the floor of 0 stops a long frame
    // from reversing it.
    _velocity *= std::max(0.0f, 1 - deceleration * time.deltaTime);
    if (std::abs(_velocity) < 1 || _offset <= 0 || _offset >= MaxOffset()) _velocity = 0;
}

}  // namespace blocks::platform
