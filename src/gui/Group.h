#pragma once
// A group keeps the windows shown in it as a stack (the last one is on top), loads and caches
// their templates (one load per class, shared by every show that waits for it), places each
// new window under its parent and drives the show and hide transitions through the window's
// animator: trigger "Show" (or "Hide"), then wait until the animator has entered and left the
// state of that name. Without an animator a transition takes one frame.
#include <cstddef>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "base/BaseBehaviour.h"
#include "gui/Builder.h"
#include "gui/IBuilderListener.h"
#include "gui/Resources.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"

namespace blocks::platform {
class Container;
class SceneObject;
class Template;
class TemplateLoad;
class TemplateRegistry;
}  // namespace blocks::platform

namespace blocks::gui {

class Window;

class Group : public base::BaseBehaviour, public IBuilderListener {
public:
    static constexpr const char* TRIGGER_SHOW = "Show";
    static constexpr const char* TRIGGER_HIDE = "Hide";
    static constexpr const char* ANIM_SHOW = "Show";
    static constexpr const char* ANIM_HIDE = "Hide";

    // Takes the container (to inject into each new window) and, when the engine is bound,
    // its templates.
    void OnInject(const platform::Container& container) override;
    // Sets both without injection (the GUI root helper does).
    void Use(platform::TemplateRegistry& templates, const platform::Container& container);

    // Where the group's windows go; the group's own object when unset.
    void SetParent(platform::SceneObject& parent);
    platform::SceneObject& Parent() const;

    void OnWindowShow(BaseBuilder& builder) override;
    void OnWindowHide(BaseBuilder& builder) override;

    // The topmost shown window's builder, or null.
    std::shared_ptr<BaseBuilder> PresentBuilder() const;
    bool IsHandleBackKey() const;
    void HandleBackKey();
    std::shared_ptr<BaseBuilder> BuilderBy(const Window& window) const;
    // True from the start of any transition until the next transition of the group finishes.
    bool InTransition() const { return _inTransition; }

    // A shown builder of T, else a new one that is not shown.
    template <class T>
    std::shared_ptr<gui::Builder<T>> Builder() {
        if (auto shown = ShowingBuilder<T>()) return shown;
        if (auto hidden = Find<T>(_hideBuilders)) return hidden;
        return GenBuilder<T>();
    }
    // The first shown builder of T, or null.
    template <class T>
    std::shared_ptr<gui::Builder<T>> ShowingBuilder() const {
        return Find<T>(_showBuilders);
    }
    template <class T>
    std::shared_ptr<gui::Builder<T>> BuilderShowing() const {
        return Find<T>(_showBuilders);
    }
    // Always a new builder of T reporting to this group.
    template <class T>
    std::shared_ptr<gui::Builder<T>> GenBuilder() {
        return std::make_shared<gui::Builder<T>>(Resources::FindMeta<T>(), *this, AliveFlag());
    }

    const std::vector<std::shared_ptr<BaseBuilder>>& ShowBuilders() const { return _showBuilders; }
    // Template loads in progress (one per window class).
    std::size_t PendingLoadCount() const { return _requestWindows.size(); }

protected:
    virtual void PerformShow(const std::shared_ptr<BaseBuilder>& builder, Window& window);
    virtual void PerformHide(const std::shared_ptr<BaseBuilder>& builder);
    virtual void StartShowing(BaseBuilder& builder) { (void)builder; }
    virtual void FinishShowing(BaseBuilder& builder) { (void)builder; }
    virtual void StartHiding(BaseBuilder& builder) { (void)builder; }
    // Destroys the window's object.
    virtual void FinishHiding(BaseBuilder& builder);

private:
    template <class T>
    static std::shared_ptr<gui::Builder<T>> Find(const std::vector<std::shared_ptr<BaseBuilder>>& builders) {
        const WindowMeta& meta = Resources::FindMeta<T>();
        for (const auto& builder : builders) {
            if (builder->Meta() == meta) return std::static_pointer_cast<gui::Builder<T>>(builder);
        }
        return nullptr;
    }

    platform::Routine ProcessShow(std::shared_ptr<BaseBuilder> builder);
    platform::Routine Animation(std::shared_ptr<BaseBuilder> builder, const char* trigger, const char* animationName,
                                std::function<void()> actionStart, std::function<void()> actionFinish);
    std::shared_ptr<platform::TemplateLoad> RequestTemplate(const WindowMeta& meta);
    const platform::Template* TakeLoaded(const WindowMeta& meta, const platform::TemplateLoad& load);
    void MakeWindow(const std::shared_ptr<BaseBuilder>& builder, const platform::Template& asset);
    void ShowStarted(const std::shared_ptr<BaseBuilder>& builder);
    void ShowFinished(const std::shared_ptr<BaseBuilder>& builder);
    void HideStarted(const std::shared_ptr<BaseBuilder>& builder);
    void HideFinished(const std::shared_ptr<BaseBuilder>& builder);

    const platform::Container* _diContainer = nullptr;
    platform::TemplateRegistry* _templates = nullptr;
    platform::Ref<platform::SceneObject> _parent;
    std::vector<std::shared_ptr<BaseBuilder>> _showBuilders;
    std::vector<std::shared_ptr<BaseBuilder>> _hideBuilders;  // nothing adds to it
    std::unordered_map<std::type_index, const platform::Template*> _assetWindows;
    std::unordered_map<std::type_index, std::shared_ptr<platform::TemplateLoad>> _requestWindows;
    bool _inTransition = false;
};

}  // namespace blocks::gui
