#pragma once
// The base component of every screen and dialog. A window is made from its template for one
// showing, receives the showing arguments, runs its hooks as its group drives the show and hide
// transitions, and is destroyed after hiding. Subclasses override the hooks; one that overrides
// OnInject calls Window::OnInject too.
#include <cstddef>
#include <memory>
#include <typeindex>

#include "base/ArgumentExtension.h"
#include "base/BaseBehaviour.h"
#include "platform/core/Object.h"

namespace blocks::platform {
class Animator;
class CanvasGroup;
}  // namespace blocks::platform

namespace blocks::gui {

class BaseBuilder;
class GUI;

class Window : public base::BaseBehaviour {
public:
    void OnInject(const platform::Container& container) override;

    // The group class that shows this kind of window; the window table agrees with it.
    virtual std::type_index GroupType() const;

    // Right after the window has been made and placed, before its show transition.
    virtual void OnShow(const base::Arguments& args) { (void)args; }
    // When a hide is requested, before the hide transition.
    virtual void OnHide(const base::Arguments& args) { (void)args; }
    virtual void StartShowing() {}
    virtual void FinishShowing() {}
    virtual void StartHiding() {}
    // When the hide transition has ended, just before the window is destroyed.
    virtual void FinishHiding() {}
    // The back key reached this window.
    virtual void OnBackKey() { Hide(); }

    // Arguments by position: the default when there are none or `index` is past them; none
    // when the element is none; an InvalidCastError when it holds another type.
    template <class T>
    T ShowingArg(std::size_t index, T defaultValue) const {
        return base::Value<T>(showingArgs, index, std::move(defaultValue));
    }
    template <class T>
    T HidingArg(std::size_t index, T defaultValue) const {
        return base::Value<T>(hidingArgs, index, std::move(defaultValue));
    }

    // Asks the group to hide this window with these arguments.
    template <class... Args>
    void Hide(Args&&... args) {
        HideWith(base::MakeArguments(std::forward<Args>(args)...));
    }
    void HideWith(base::Arguments args);

    std::shared_ptr<BaseBuilder> Builder() const { return _builder.lock(); }
    void SetBuilder(const std::shared_ptr<BaseBuilder>& builder) { _builder = builder; }

    // Set in the template; when unset, the ones on the window's own object.
    platform::Animator* Animator() const;
    platform::CanvasGroup* CanvasGroup() const;
    void SetAnimator(platform::Animator* animator);
    void SetCanvasGroup(platform::CanvasGroup* canvasGroup);

protected:
    GUI* _gui = nullptr;
    base::Arguments showingArgs;
    base::Arguments hidingArgs;

private:
    friend class Group;

    platform::Ref<platform::Animator> _animator;
    platform::Ref<platform::CanvasGroup> _canvasGroup;
    std::weak_ptr<BaseBuilder> _builder;
};

}  // namespace blocks::gui
