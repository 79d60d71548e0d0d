#pragma once

namespace blocks::screens {

// What the pause menu and the game-over dialog ask of the game screen.
class IMenuInGameListener {
public:
    virtual ~IMenuInGameListener() = default;
    virtual void Reset() = 0;
    virtual void OnGotoHome() = 0;
    virtual void ShowLeaderBoard() = 0;
};

}  // namespace blocks::screens
