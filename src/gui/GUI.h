#pragma once
// The window manager: callers show and hide windows by class and get the showing's builder.
//
//   gui.Show<ConfirmDialog>(confirmArg)->OnHide(nullptr, [](ConfirmDialog*) { ... });
//   if (gui.Showing<MenuInGame>()) ...
//
// Groups are asked for the back key from the last to the first: one press reaches at most the
// topmost window of the last group that has one, nothing while that group (or one above it)
// is in transition, and a held key repeats every half second. While a cover (an ad) is up, the
// press is the cover's and no window hears it.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/ArgumentExtension.h"
#include "base/BaseSubSystem.h"
#include "platform/core/Signal.h"
#include "gui/Builder.h"
#include "gui/Group.h"
#include "gui/IBackKeyCover.h"
#include "gui/Resources.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace blocks::platform {
class KeyState;
}

namespace blocks::gui {

class GUI : public base::BaseSubSystem {
public:
    static constexpr double kBackKeyRepeatSeconds = 0.5;

    // Raised for every Show<T> with the new builder, before the window is made.
    platform::Signal<const std::shared_ptr<BaseBuilder>&> OnShow;

    // Takes the engine's key state for the back key, when the engine is bound.
    void OnInject(const platform::Container& container) override;
    void UseKeys(const platform::KeyState& keys) { _keys = &keys; }
    // Asked before any window; a cover that takes the press keeps it from the windows under it.
    void AddBackKeyCover(IBackKeyCover& cover);
    void RemoveBackKeyCover(IBackKeyCover& cover);

    // A new showing of T (a second window when one is shown already). Returns at once; the
    // window is made when its template has loaded.
    template <class T, class... Args>
    std::shared_ptr<gui::Builder<T>> Show(Args&&... args) {
        Group& group = FindGroupBy<T>();
        auto builder = group.GenBuilder<T>();
        OnShow.Invoke(builder);
        builder->Show(base::MakeArguments(std::forward<Args>(args)...));
        return builder;
    }

    // Hides the first shown window of T; null (and nothing happens) when none is shown.
    template <class T, class... Args>
    std::shared_ptr<gui::Builder<T>> Hide(Args&&... args) {
        auto builder = Showing<T>();
        if (builder) builder->Hide(base::MakeArguments(std::forward<Args>(args)...));
        return builder;
    }

    // The builder of the first shown window of T, or null.
    template <class T>
    std::shared_ptr<gui::Builder<T>> Showing() {
        return FindGroupBy<T>().template ShowingBuilder<T>();
    }

    // A shown builder of T, else a new builder of T that is not shown.
    template <class T>
    std::shared_ptr<gui::Builder<T>> Builder() {
        return FindGroupBy<T>().template Builder<T>();
    }

    template <class T>
    Group& FindGroupBy() {
        return FindGroupBy(Resources::FindMeta<T>());
    }
    // The first group whose class is exactly the row's group class; a missing one is a
    // composition error (std::logic_error).
    Group& FindGroupBy(const WindowMeta& meta);

    // Takes the groups on this object's descendants, inactive ones included, in scene order.
    void FindGroups();
    void SetGroups(const std::vector<Group*>& groups);
    std::vector<Group*> Groups() const;

protected:
    void OnStart() override;

private:
    platform::Routine BackKeyRoutine();
    bool BackKeyHeld() const;
    std::uint64_t BackKeyPresses() const;
    bool BackKeyTakenByCover();

    std::vector<platform::Ref<Group>> _groups;
    std::vector<IBackKeyCover*> _covers;
    const platform::KeyState* _keys = nullptr;
};

}  // namespace blocks::gui
