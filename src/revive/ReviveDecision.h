#pragma once
// The revive view's decision: the offer rules, and when they allow an offer, the revive dialog
// with a rewarded video; the dialog's choice goes back to the view as Revive() or Cancel().
#include "board_view/ReviveView.h"
#include "base/BaseBehaviour.h"
#include "revive/ReviveOffer.h"

namespace blocks::board_view {
class LattisView;
}
namespace blocks::gui {
class GUI;
}

namespace blocks::revive {

class IRewardedVideos;

class ReviveDecision : public base::BaseBehaviour, public board_view::IReviveDecision {
public:
    gui::GUI* gui = nullptr;
    IRewardedVideos* ads = nullptr;
    board_view::LattisView* gameView = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnReviveInitialized(puzzle::LattisGame& game) override;
    void Decide(board_view::ReviveView& view, puzzle::LattisGame& game) override;

    int ReviveCount() const { return _offer.Count(); }

private:
    ReviveOffer _offer;
};

// Gives the game view's revive view this decision; the game view must be built already.
ReviveDecision& InstallReviveDecision(board_view::LattisView& view);

}  // namespace blocks::revive
