/*
 * Carries a window from a show request to its destruction. A show request starts a routine that
 * gets the template, makes the window, pushes its builder on the shown stack and plays the
 * transition; a hide request plays the other transition and takes the builder off the stack. Both
 * transitions go through one animation routine that calls back a started and a finished step, and
 * those steps call the window, then its builder, then the group's overridable hook. Templates must
 * be handed over, by injection or by Use, before a show can load anything.
 */
#include "gui/Group.h"

#include <algorithm>
#include <utility>

#include "gui/Window.h"
#include "log/Log.h"
#include "platform/app/Engine.h"
#include "platform/assets/Templates.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"

namespace blocks::gui {

using platform::NextFrame;
using platform::Routine;
using platform::WaitUntil;

void Group::OnInject(const platform::Container& container) {
    _diContainer = &container;
    // Without a bound engine the earlier value stays, so templates set through Use survive an
    // injection.
    if (auto* engine = container.Find<platform::Engine>()) _templates = &engine->Templates();
}

void Group::SetParent(platform::SceneObject& parent) { _parent = &parent; }

void Group::Use(platform::TemplateRegistry& templates, const platform::Container& container) {
    _templates = &templates;
    _diContainer = &container;
}

platform::SceneObject& Group::Parent() const {
    if (auto* parent = _parent.Get()) return *parent;
    return Owner();
}

void Group::OnWindowShow(BaseBuilder& builder) {
    // Lets PerformHide tell a window that is still loading from one never asked for; without it a
    // hide during the load would be ignored with a warning.
    builder._showRequested = true;
    // The routine holds its own shared reference, so the builder lives through the load even when
    // the caller drops what Show returned.
    StartRoutine(ProcessShow(builder.shared_from_this()));
}

void Group::OnWindowHide(BaseBuilder& builder) { PerformHide(builder.shared_from_this()); }

std::shared_ptr<BaseBuilder> Group::PresentBuilder() const {
    return _showBuilders.empty() ? nullptr : _showBuilders.back();
}

bool Group::IsHandleBackKey() const {
    auto present = PresentBuilder();
    return present && present->Window();
}

void Group::HandleBackKey() {
    auto present = PresentBuilder();
    if (Window* window = present ? present->Window() : nullptr) window->OnBackKey();
}

std::shared_ptr<BaseBuilder> Group::BuilderBy(const Window& window) const {
    for (const auto& builder : _showBuilders) {
        if (builder->Window() == &window) return builder;
    }
    return nullptr;
}

// Runs without pausing while it does not wait, so with a cached template the window is made
// before Show returns.
Routine Group::ProcessShow(std::shared_ptr<BaseBuilder> builder) {
    const WindowMeta& meta = builder->Meta();
    const platform::Template* asset = nullptr;
    if (auto cached = _assetWindows.find(meta.windowType); cached != _assetWindows.end()) {
        asset = cached->second;
    } else {
        std::shared_ptr<platform::TemplateLoad> load = RequestTemplate(meta);
        if (!load) co_return;
        auto loaded = [load] { return load->IsDone(); };
        co_await WaitUntil{loaded};
        asset = TakeLoaded(meta, *load);
    }
    if (!asset) {
        log::Error("Window {} not shown: its template \"{}\" did not load", meta.Name(), meta.path);
        co_return;
    }
    MakeWindow(builder, *asset);
}

// The pending load of the class, or a new one that every later show of the class shares.
std::shared_ptr<platform::TemplateLoad> Group::RequestTemplate(const WindowMeta& meta) {
    if (auto pending = _requestWindows.find(meta.windowType); pending != _requestWindows.end()) return pending->second;
    if (!_templates) {
        log::Error("Window {} not shown: the group has no templates (the engine is not bound)", meta.Name());
        return nullptr;
    }
    auto load = _templates->Load(meta.path);
    _requestWindows.emplace(meta.windowType, load);
    return load;
}

// The first waiter to see the load finish caches its result; a failed load is forgotten so
// that a later show tries again.
const platform::Template* Group::TakeLoaded(const WindowMeta& meta, const platform::TemplateLoad& load) {
    // Waiters after the first end here: when two shows wait on one load, the first moves the
    // result from the pending map to the cache and the second reads it from there.
    if (auto cached = _assetWindows.find(meta.windowType); cached != _assetWindows.end()) return cached->second;
    _requestWindows.erase(meta.windowType);
    if (load.Result()) _assetWindows.emplace(meta.windowType, load.Result());
    return load.Result();
}

void Group::MakeWindow(const std::shared_ptr<BaseBuilder>& builder, const platform::Template& asset) {
    platform::SceneObject& made = platform::Instantiate(asset, Parent(), _diContainer);
    const WindowMeta& meta = builder->Meta();
    Window* window = made.GetComponent<Window>();
    // typeid looks at the real class of the object, so a template carrying a subclass of the row's
    // window is refused just like one with no window at all.
    if (!window || std::type_index(typeid(*window)) != meta.windowType) {
        log::Error("Window {} not shown: template \"{}\" does not carry that window class", meta.Name(), asset.Path());
        // The copy already hangs under the parent, so it has to go or it would stay on screen with
        // no builder to hide it.
        made.Destroy();
        return;
    }
    if (window->GroupType() != meta.groupType) {
        log::Warn("Window {} is of another group kind than its table row", meta.Name());
    }
    PerformShow(builder, *window);
}

void Group::PerformShow(const std::shared_ptr<BaseBuilder>& builder, Window& window) {
    // The builder joins the stack and gets its window before OnShow runs, so code called from
    // OnShow can already find this showing or ask to hide it.
    _showBuilders.push_back(builder);
    builder->_window = &window;
    // Values left from an earlier showing of the same builder would let a hide asked for in OnShow
    // start ahead of the show transition.
    builder->_showFinished = false;
    builder->_hiding = false;
    window.SetBuilder(builder);
    window.showingArgs = builder->ShowingArgs();
    window.OnShow(window.showingArgs);
    _inTransition = true;
    StartRoutine(Animation(
        builder, TRIGGER_SHOW, ANIM_SHOW, [this, builder] { ShowStarted(builder); },
        [this, builder] { ShowFinished(builder); }));
}

void Group::PerformHide(const std::shared_ptr<BaseBuilder>& builder) {
    Window* window = builder->Window();
    if (!window && !builder->_showRequested) {
        log::Warn("Hide of {} ignored: its window is not shown", builder->Meta().Name());
        return;
    }
    // Asked for while the window is still loading or showing (even from its own OnShow): the
    // show runs to its end first, so every hook runs once and in order, and then it hides.
    if (!window || !builder->_showFinished) {
        // ShowFinished picks this up. It is a flag, not a count, so three requests during one show
        // still give one hide.
        builder->_hideRequested = true;
        return;
    }
    // A hide under way is left alone; a second request must not call OnHide again or start a
    // second routine.
    if (builder->_hiding) return;
    builder->_hiding = true;
    window->hidingArgs = builder->HidingArgs();
    window->OnHide(window->hidingArgs);
    _inTransition = true;
    StartRoutine(Animation(
        builder, TRIGGER_HIDE, ANIM_HIDE, [this, builder] { HideStarted(builder); },
        [this, builder] { HideFinished(builder); }));
}

void Group::ShowStarted(const std::shared_ptr<BaseBuilder>& builder) {
    builder->EventShow.Invoke();
    if (Window* window = builder->Window()) window->StartShowing();
    builder->StartShowing();
    StartShowing(*builder);
}

void Group::ShowFinished(const std::shared_ptr<BaseBuilder>& builder) {
    if (Window* window = builder->Window()) window->FinishShowing();
    builder->FinishShowing();
    FinishShowing(*builder);
    // Cleared before the postponed hide below, which raises it again; in the other order that hide
    // would run with the flag down.
    _inTransition = false;
    // Set after the finish hooks, so a hide asked for inside one of them is still recorded as a
    // request and started by the next line.
    builder->_showFinished = true;
    if (std::exchange(builder->_hideRequested, false) && builder->Window()) PerformHide(builder);
}

void Group::HideStarted(const std::shared_ptr<BaseBuilder>& builder) {
    if (Window* window = builder->Window()) window->StartHiding();
    builder->StartHiding();
    StartHiding(*builder);
}

void Group::HideFinished(const std::shared_ptr<BaseBuilder>& builder) {
    // Leaves the stack before the hooks run, so that PresentBuilder already gives the window
    // underneath. The dialog group relies on this to place its overlay.
    std::erase(_showBuilders, builder);
    if (Window* window = builder->Window()) window->FinishHiding();
    builder->FinishHiding();
    // This hook destroys the window's object, so the window's and the builder's own hooks have to
    // come first.
    FinishHiding(*builder);
    builder->EventHide.Invoke();
    _inTransition = false;
}

void Group::FinishHiding(BaseBuilder& builder) {
    if (Window* window = builder.Window()) window->Owner().Destroy();
}

// The start action comes at least one frame after the transition began, so callbacks attached
// right after Show returns are in time. A window destroyed meanwhile ends its transition.
Routine Group::Animation(std::shared_ptr<BaseBuilder> builder, const char* trigger, const char* animationName,
                         std::function<void()> actionStart, std::function<void()> actionFinish) {
    Window* window = builder->Window();
    platform::Ref<platform::Animator> animator = window ? window->Animator() : nullptr;
    platform::Ref<platform::CanvasGroup> canvasGroup = window ? window->CanvasGroup() : nullptr;
    if (animator) {
        // Input stays off for the whole animated transition and comes back just before the finish
        // action.
        if (canvasGroup) canvasGroup->SetReceivesInput(false);
        animator->SetTrigger(trigger);
        co_await NextFrame{};
        actionStart();
        auto entered = [animator, animationName] { return !animator || animator->CurrentStateName() == animationName; };
        auto left = [animator, animationName] { return !animator || animator->CurrentStateName() != animationName; };
        // Both waits are needed: just after the trigger the animator can still be in its previous
        // state, where the test for having left "Show" is true at once and would end the
        // transition before it began.
        co_await WaitUntil{entered};
        co_await WaitUntil{left};
    } else {
        co_await NextFrame{};
        actionStart();
    }
    if (canvasGroup) canvasGroup->SetReceivesInput(true);
    actionFinish();
}

}  // namespace blocks::gui
