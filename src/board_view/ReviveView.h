#pragma once
// The views of the revive and end states. The revive view plays the out-of-moves moment, asks
// whether a revive may be offered and plays the revive or the end that follows. Offering one
// needs a rewarded video and the revive dialog; until they are installed (`reviveOffer`), every
// game over ends as a declined revive does.
#include <functional>
#include <string>

#include "platform/routine/Routine.h"
#include "puzzle/LattisGame.h"
#include "puzzle_view/StateView.h"

namespace blocks::platform {
class Animator;
class Text;
}

namespace blocks::board_view {

class DropDownAnimation;
class LattisView;

// What the revive view needs from the advertising side: whether a rewarded video is ready,
// and the revive dialog, which calls back exactly one of the two actions.
class IReviveOffer {
public:
    virtual ~IReviveOffer() = default;
    virtual bool RewardedReady() = 0;
    virtual void ShowReviveDialog(std::function<void()> onRevive, std::function<void()> onCancel) = 0;
};

class ReviveView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::ReviveState> {
public:
    IReviveOffer* reviveOffer = nullptr;
    LattisView* gameView = nullptr;
    platform::Animator* notify = nullptr;
    platform::Text* txtNotify = nullptr;
    float timeNotifi = 3;
    DropDownAnimation* dropDownAnimation = nullptr;
    int reviveCount = 0;

    void Revive();
    void Cancel();

protected:
    void OnInitialized(puzzle::LattisGame&) override { reviveCount = 0; }
    void OnEnter(puzzle::LattisGame& game, puzzle::ReviveState& state) override;
    void OnExecuteCommand(puzzle::LattisGame& game, puzzle::ReviveState& state,
                          puzzle::BaseCommand<puzzle::LattisGame>& command) override;

private:
    // Offers a revive when every rule allows it; otherwise declines at once.
    void Decide(puzzle::LattisGame& game);
    platform::Routine Routine_Anim();
    platform::Routine Routine_Revive();
    platform::Routine Routine_EndGame();
};

class EndView : public puzzle_view::BaseStateView<puzzle::LattisGame, puzzle::EndState> {
public:
    LattisView* gameView = nullptr;

protected:
    void OnEnter(puzzle::LattisGame& game, puzzle::EndState& state) override;
    void OnFinish(puzzle::LattisGame&, puzzle::EndState&, const puzzle::StateArgs&) override { RequestNextState(); }
};

}  // namespace blocks::board_view
