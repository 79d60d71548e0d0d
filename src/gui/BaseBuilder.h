#pragma once
// The request object of one showing of one window: it carries the showing and hiding
// arguments, links to the window once it has been made, and reports to its group.
#include <memory>

#include "base/ArgumentExtension.h"
#include "platform/core/Signal.h"
#include "gui/IBuilderListener.h"
#include "gui/WindowMeta.h"
#include "platform/core/Object.h"

namespace blocks::gui {

class Group;
class Window;

class BaseBuilder : public std::enable_shared_from_this<BaseBuilder> {
public:
    // `listenerAlive` reads false once the listener is gone; the builder then does nothing.
    BaseBuilder(WindowMeta meta, IBuilderListener& listener, std::shared_ptr<const bool> listenerAlive);
    virtual ~BaseBuilder() = default;
    BaseBuilder(const BaseBuilder&) = delete;
    BaseBuilder& operator=(const BaseBuilder&) = delete;

    // Null until the window has been made, and again once it is destroyed.
    gui::Window* Window() const { return _window.Get(); }
    IBuilderListener* BuilderListener() const { return _listenerAlive && *_listenerAlive ? _listener : nullptr; }
    const WindowMeta& Meta() const { return _meta; }

    // Raised when the show transition starts, before the window's StartShowing().
    platform::Signal<> EventShow;
    // Raised at the very end of the hide transition, after the window has been destroyed.
    platform::Signal<> EventHide;

    const base::Arguments& ShowingArgs() const { return _showingArgs; }
    const base::Arguments& HidingArgs() const { return _hidingArgs; }

    void Show(base::Arguments args);
    void Hide(base::Arguments args);

    // The caller's callbacks, called by the group during the transitions.
    virtual void StartShowing() {}
    virtual void FinishShowing() {}
    virtual void StartHiding() {}
    virtual void FinishHiding() {}

private:
    friend class Group;

    WindowMeta _meta;
    IBuilderListener* _listener;
    std::shared_ptr<const bool> _listenerAlive;
    platform::Ref<gui::Window> _window;
    base::Arguments _showingArgs;
    base::Arguments _hidingArgs;
    bool _showRequested = false;  // handed to the group, which makes the window once loaded
    bool _showFinished = false;   // the show transition has ended
    bool _hideRequested = false;  // a hide came before that; it runs when the show has ended
    bool _hiding = false;         // a hide has started; later ones of this showing are ignored
};

}  // namespace blocks::gui
