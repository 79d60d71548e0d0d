#pragma once
// What the game driver needs from the screen that hosts the game: its argument, and opening
// the game-over dialog (a window of the screens above this folder).
#include <functional>

#include "puzzle/GameArgument.h"
#include "puzzle/Grid.h"

namespace blocks::board_view {
class LattisView;
}

namespace blocks::listeners {

class IGameScreen {
public:
    virtual ~IGameScreen() = default;
    virtual const puzzle::GameArgument& Argument() const = 0;
    // The game has ended and its score has been submitted.
    virtual void OpenFinishGame(const puzzle::Grid& board, int score) = 0;

    using ViewAction = std::function<void(board_view::LattisView&)>;
    // Run before a restart and before going home; none clears them.
    virtual void SetEndOfGameHooks(ViewAction beforeReset, ViewAction beforeGotoHome) = 0;
};

}  // namespace blocks::listeners
