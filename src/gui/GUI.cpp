/*
 * Finds the group that owns a window class, and offers each back-key press to the covers first and
 * then to the groups from last to first. A routine started in OnStart does the key handling, one
 * press per pass. It copies the group list when it begins, so groups set later are found by
 * FindGroupBy but get no back key.
 */
#include "gui/GUI.h"

#include <algorithm>

#include "base/TypeName.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/input/Input.h"

namespace blocks::gui {

using platform::Routine;
using platform::WaitSeconds;
using platform::WaitUntil;

void GUI::OnInject(const platform::Container& container) {
    // Without an engine or UseKeys the pointer stays null, which reads as a key that is not held
    // and has zero presses.
    if (auto* engine = container.Find<platform::Engine>()) _keys = &engine->Keys();
}

Group& GUI::FindGroupBy(const WindowMeta& meta) {
    for (const auto& group : _groups) {
        if (!group) continue;
        const Group& candidate = *group;
        if (std::type_index(typeid(candidate)) == meta.groupType) return *group;
    }
    throw std::logic_error("No group " + std::string(meta.groupType.name()) + " for window " + meta.Name());
}

void GUI::FindGroups() {
    std::vector<Group*> found;
    Owner().GetComponentsInChildren(found, true);
    SetGroups(found);
}

void GUI::SetGroups(const std::vector<Group*>& groups) {
    _groups.clear();
    for (Group* group : groups) _groups.emplace_back(group);
}

std::vector<Group*> GUI::Groups() const {
    std::vector<Group*> groups;
    for (const auto& group : _groups) {
        if (group) groups.push_back(group.Get());
    }
    return groups;
}

void GUI::OnStart() { StartRoutine(BackKeyRoutine()); }

bool GUI::BackKeyHeld() const { return _keys && _keys->IsDown(platform::Key::Back); }

void GUI::AddBackKeyCover(IBackKeyCover& cover) {
    // Covers are kept as plain pointers, once each, so a cover has to be removed before it is
    // destroyed.
    if (std::find(_covers.begin(), _covers.end(), &cover) == _covers.end()) _covers.push_back(&cover);
}

void GUI::RemoveBackKeyCover(IBackKeyCover& cover) { std::erase(_covers, &cover); }

bool GUI::BackKeyTakenByCover() {
    for (IBackKeyCover* cover : _covers) {
        if (cover->TakeBackKey()) return true;
    }
    return false;
}

std::uint64_t GUI::BackKeyPresses() const { return _keys ? _keys->Presses(platform::Key::Back) : 0; }

// Each press is handled once, even one released before the next frame; a press made during
// the half-second wait is handled when it ends; a key still held then repeats.
Routine GUI::BackKeyRoutine() {
    std::vector<platform::Ref<Group>> topFirst(_groups.rbegin(), _groups.rend());
    std::uint64_t handled = BackKeyPresses();
    auto due = [this, &handled] { return BackKeyPresses() != handled || BackKeyHeld(); };
    while (true) {
        if (!due()) co_await WaitUntil{due};
        // Moves on by one, not to the current count: with 3 handled and 5 made, this pass takes
        // the 4th and the next pass the 5th.
        if (BackKeyPresses() != handled) ++handled;
        const bool covered = BackKeyTakenByCover();
        for (const auto& group : topFirst) {
            if (covered) break;
            if (!group) continue;
            // The press is already counted, so one that meets a transition is dropped, and lower
            // groups are not asked.
            if (group->InTransition()) break;
            if (group->IsHandleBackKey()) {
                group->HandleBackKey();
                break;
            }
        }
        co_await WaitSeconds{kBackKeyRepeatSeconds};
    }
}

}  // namespace blocks::gui
