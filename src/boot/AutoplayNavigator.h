#pragma once
// The built-in player's way through the windows around a game: it taps the consent notice's
// agree button and a mode of the home screen when one of them is up, through the pointer
// like a player, so a fresh install plays on by itself.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace blocks::platform {
class Engine;
}

namespace blocks::boot {

class AutoplayNavigator : public platform::Component {
public:
    static constexpr int kSearchInterval = 20;  // frames between looks
    static constexpr int kAfterTapFrames = 90;  // the tapped window is hiding meanwhile

    explicit AutoplayNavigator(platform::Engine& engine);

    // Paths under the canvas, tried in order; the first active one is tapped.
    std::vector<std::string> targets;

protected:
    void OnUpdate(const platform::FrameTime& time) override;

private:
    platform::Engine& _engine;
    int _wait = kSearchInterval;
    bool _pressed = false;
    platform::Vec2 _finger;
};

}  // namespace blocks::boot
