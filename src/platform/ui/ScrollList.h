#pragma once
// A vertical list of many rows that makes only the rows in view (plus one) from a template
// and reuses them while scrolling: `bindItem` fills a row object for a row index whenever
// that object starts showing another row. Dragging scrolls; a release keeps some momentum.
// The object needs a rectangle (the viewport); add a Mask to clip rows at its edges.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Signal.h"
#include "platform/ui/EventSystem.h"

namespace blocks::platform {

class Container;
class Template;

class ScrollList final : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    ScrollList(const Template& itemTemplate, float itemHeight) : _template(&itemTemplate), _itemHeight(itemHeight) {}

    std::function<void(SceneObject& item, int index)> bindItem;
    // Raised with the new offset whenever the list has scrolled.
    Signal<float> onScrolled;
    float deceleration = 4;  // momentum lost per second, as a fraction

    void SetCount(int count);
    int Count() const { return _count; }
    // Distance scrolled from the top, in layout units.
    float Offset() const { return _offset; }
    void ScrollTo(float offset);
    float MaxOffset() const;
    // The row object showing `index`, or null when that row is out of view.
    SceneObject* ItemFor(int index) const;

    // Lays the rows out now (also done every frame).
    void Refresh();

    void OnInject(const Container& container) override { _injector = &container; }
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnCreate() override;
    void OnUpdate(const FrameTime& time) override;
    void OnLateUpdate(const FrameTime&) override { Refresh(); }

private:
    struct Row {
        SceneObject* object;
        int index;
    };
    float ViewportHeight() const;

    const Template* _template;
    float _itemHeight;
    const Container* _injector = nullptr;
    SceneObject* _content = nullptr;
    std::vector<Row> _rows;
    int _count = 0;
    float _offset = 0;
    float _velocity = 0;
    float _lastDragSpeed = 0;
    bool _dragging = false;
};

}  // namespace blocks::platform
