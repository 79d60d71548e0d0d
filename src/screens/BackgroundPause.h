#pragma once
// Going to the background (a minimised window, another app in front on a phone) pauses the
// running game: the pause menu opens, so the countdown stands still and the player comes back
// to a paused game.
#include "platform/core/Component.h"

namespace blocks::platform {
class AppServices;
}

namespace blocks::gui {
class GUI;
}

namespace blocks::screens {

class Game;

class BackgroundPause : public platform::Component {
public:
    Game* game = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnPause(bool paused);

private:
    bool InPlay() const;

    platform::AppServices* _app = nullptr;
    gui::GUI* _gui = nullptr;
    int _listenerId = 0;
};

}  // namespace blocks::screens
