#pragma once
// Idle copies of one template object, handed out from the front and taken back at the end, so
// that objects that come and go often are not made and destroyed each time. The pool never
// shrinks; when it runs dry it makes `_buffer` copies at once.
#include <deque>
#include <type_traits>

#include "base/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace blocks::gui {

class Pool : public base::BaseBehaviour {
public:
    // Injects into every new copy.
    void OnInject(const platform::Container& container) override { _container = &container; }

    // The object copied; it must be made from a template. It is deactivated, so that copies
    // start inactive.
    void SetPattern(platform::SceneObject& pattern);
    void SetBuffer(int buffer) { _buffer = buffer > 0 ? buffer : 1; }
    // Pre-fills the idle list with a copy made elsewhere.
    void AddIdle(platform::SceneObject& copy);
    std::size_t IdleCount() const { return _instances.size(); }

    // An idle copy, activated; null only when no copy can be made.
    platform::SceneObject* GetObject();
    // The handed-out copy's component T.
    template <class T>
    T* GetObject() {
        platform::SceneObject* copy = GetObject();
        return copy ? copy->GetComponent<T>() : nullptr;
    }

    // Takes a copy back: under the pool, inactive, at the end of the idle list.
    void Recycle(platform::SceneObject& copy);
    template <class T>
        requires std::is_base_of_v<platform::Component, T>
    void Recycle(T& component) {
        Recycle(component.Owner());
    }

    // Makes `_buffer` new idle copies.
    void AddMore();

private:
    const platform::Container* _container = nullptr;
    platform::Ref<platform::SceneObject> _partern;
    std::deque<platform::Ref<platform::SceneObject>> _instances;
    int _buffer = 4;
};

}  // namespace blocks::gui
