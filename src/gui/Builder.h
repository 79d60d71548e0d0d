#pragma once
// The builder of a window of class T, with the caller's four optional callbacks. They take the
// window as a T; an error inside one is logged and dropped, and the transition goes on.
//
//   gui.Show<FinishGame>(nullptr, score)->OnHide(nullptr, [](FinishGame* window) { ... });
#include <functional>
#include <memory>

#include "base/ActionExtensions.h"
#include "gui/BaseBuilder.h"

namespace blocks::gui {

template <class T>
class Builder final : public BaseBuilder {
public:
    using Callback = std::function<void(T*)>;
    using BaseBuilder::BaseBuilder;

    // Null before the window has been made.
    T* Window() const { return dynamic_cast<T*>(BaseBuilder::Window()); }

    // Replace the show (or hide) callbacks; either may be empty. Return this builder, so calls chain.
    std::shared_ptr<Builder> OnShow(Callback startShowing, Callback finishShowing) {
        _startShowing = std::move(startShowing);
        _finishShowing = std::move(finishShowing);
        return Self();
    }
    std::shared_ptr<Builder> OnHide(Callback startHiding, Callback finishHiding) {
        _startHiding = std::move(startHiding);
        _finishHiding = std::move(finishHiding);
        return Self();
    }

    void StartShowing() override { Call(_startShowing); }
    void FinishShowing() override { Call(_finishShowing); }
    void StartHiding() override { Call(_startHiding); }
    void FinishHiding() override {
        Call(_finishHiding);
        RemoveEvent();
    }

    // Forgets all four callbacks.
    void RemoveEvent() {
        _startShowing = nullptr;
        _finishShowing = nullptr;
        _startHiding = nullptr;
        _finishHiding = nullptr;
    }

private:
    std::shared_ptr<Builder> Self() { return std::static_pointer_cast<Builder>(shared_from_this()); }
    // Called on a copy: the callback may replace or forget the callbacks while it runs.
    void Call(const Callback& callback) {
        Callback running = callback;
        base::Do(running, Window());
    }

    Callback _startShowing;
    Callback _finishShowing;
    Callback _startHiding;
    Callback _finishHiding;
};

}  // namespace blocks::gui
