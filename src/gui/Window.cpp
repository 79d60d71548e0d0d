/*
 * Connects a window to its surroundings: it finds the GUI on injection, passes hide requests to
 * its builder and looks up its animator and canvas group.
 */
#include "gui/Window.h"

#include "gui/BaseBuilder.h"
#include "gui/GUI.h"
#include "gui/Group.h"
#include "log/Log.h"
#include "platform/di/Container.h"
#include "platform/ui/Animator.h"
#include "platform/ui/CanvasGroup.h"

namespace blocks::gui {

void Window::OnInject(const platform::Container& container) { _gui = container.Find<GUI>(); }

std::type_index Window::GroupType() const { return typeid(Group); }

void Window::HideWith(base::Arguments args) {
    // The builder is held weakly, so it may be gone or never set; the request is then logged and
    // dropped.
    if (auto builder = Builder()) {
        builder->Hide(std::move(args));
        return;
    }
    log::Warn("Hide of \"{}\" ignored: it was not shown by a group", Owner().Name());
}

void Window::SetAnimator(platform::Animator* animator) { _animator = animator; }

void Window::SetCanvasGroup(platform::CanvasGroup* canvasGroup) { _canvasGroup = canvasGroup; }

// An animator set explicitly wins; otherwise the lookup is repeated at every call and may give
// null.
platform::Animator* Window::Animator() const {
    if (auto* set = _animator.Get()) return set;
    return Owner().GetComponent<platform::Animator>();
}

platform::CanvasGroup* Window::CanvasGroup() const {
    if (auto* set = _canvasGroup.Get()) return set;
    return Owner().GetComponent<platform::CanvasGroup>();
}

}  // namespace blocks::gui
