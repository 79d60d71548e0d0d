/*
 * Hands out idle copies and makes a new batch when none is left. Idle copies are held by
 * references that turn null if the object is destroyed, so a request skips dead entries at the
 * front.
 */
#include "gui/Pool.h"

#include <algorithm>

#include "log/Log.h"
#include "platform/assets/Templates.h"

namespace blocks::gui {

void Pool::SetPattern(platform::SceneObject& pattern) {
    _partern = &pattern;
    pattern.SetActive(false);
}

void Pool::AddIdle(platform::SceneObject& copy) {
    copy.SetActive(false);
    _instances.emplace_back(&copy);
}

platform::SceneObject* Pool::GetObject() {
    // Idle copies destroyed by someone else are dropped on the way.
    while (!_instances.empty() && !_instances.front()) _instances.pop_front();
    if (_instances.empty()) AddMore();
    while (!_instances.empty() && !_instances.front()) _instances.pop_front();
    if (_instances.empty()) return nullptr;
    platform::SceneObject* copy = _instances.front().Get();
    _instances.pop_front();
    copy->SetActive(true);
    return copy;
}

void Pool::Recycle(platform::SceneObject& copy) {
    // A copy listed twice would later be handed to two users at once, so the whole idle list is
    // searched first.
    bool alreadyIdle = std::any_of(_instances.begin(), _instances.end(),
                                   [&copy](const auto& idle) { return idle.Get() == &copy; });
    if (alreadyIdle) {
        log::Warn("Pool \"{}\": \"{}\" recycled twice", Owner().Name(), copy.Name());
        return;
    }
    // Users may have moved the copy elsewhere in the scene.
    if (copy.Parent() != &Owner()) copy.SetParent(Owner());
    copy.SetActive(false);
    _instances.emplace_back(&copy);
}

void Pool::AddMore() {
    platform::SceneObject* pattern = _partern.Get();
    if (!pattern) {
        log::Error("Pool \"{}\" has no template to copy", Owner().Name());
        return;
    }
    // Repeated for each batch, since the pattern may have been activated since it was set.
    pattern->SetActive(false);
    for (int i = 0; i < _buffer; ++i) {
        platform::SceneObject* copy = platform::Instantiate(*pattern, Owner(), _container);
        if (!copy) return;
        _instances.emplace_back(copy);
    }
}

}  // namespace blocks::gui
