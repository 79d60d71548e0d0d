/*
 * Passes the show and hide requests of one window to its listener while that listener is alive.
 * The arguments are stored before the call, so the listener can read them from the builder it
 * receives. With the listener gone, the request is only logged.
 */
#include "gui/BaseBuilder.h"

#include "gui/Window.h"
#include "log/Log.h"

namespace blocks::gui {

BaseBuilder::BaseBuilder(WindowMeta meta, IBuilderListener& listener, std::shared_ptr<const bool> listenerAlive)
    : _meta(std::move(meta)), _listener(&listener), _listenerAlive(std::move(listenerAlive)) {}

void BaseBuilder::Show(base::Arguments args) {
    _showingArgs = std::move(args);
    if (IBuilderListener* listener = BuilderListener()) {
        listener->OnWindowShow(*this);
    } else {
        log::Error("Show of {} dropped: its group is gone", _meta.Name());
    }
}

void BaseBuilder::Hide(base::Arguments args) {
    _hidingArgs = std::move(args);
    if (IBuilderListener* listener = BuilderListener()) {
        listener->OnWindowHide(*this);
    } else {
        log::Error("Hide of {} dropped: its group is gone", _meta.Name());
    }
}

}  // namespace blocks::gui
