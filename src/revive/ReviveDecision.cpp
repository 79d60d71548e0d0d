/*
 * Answers the revive view either by cancelling at once or by showing the dialog and passing its
 * choice back. OnReviveInitialized clears the offer state, and Decide then applies the offer rules
 * to each request. InstallReviveDecision has to link view and decision before the first request.
 */
#include "revive/ReviveDecision.h"

#include "board_view/LattisView.h"
#include "gui/GUI.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "revive/ReviveDialog.h"
#include "revive/RewardedVideos.h"

namespace blocks::revive {

void ReviveDecision::OnInject(const platform::Container& container) {
    // A value set beforehand is kept; the container fills in only what is still null.
    if (!gui) gui = container.Find<gui::GUI>();
    if (!ads) ads = container.Find<IRewardedVideos>();
}

void ReviveDecision::OnReviveInitialized(puzzle::LattisGame&) { _offer.Reset(); }

void ReviveDecision::Decide(board_view::ReviveView& view, puzzle::LattisGame& game) {
    auto videoReady = [this] { return ads && ads->RewardedReady(); };
    if (!gui) log::Error("Revive not offered: no window manager for the revive dialog");
    // The window manager is tested first, so without one TryOffer is not called and the offer
    // state stays as it was.
    if (!gui || !_offer.TryOffer(game.masterMode, gameView->Argument, videoReady)) {
        view.Cancel();
        return;
    }
    // The dialog reports after it has hidden; by then the view may be gone with its screen.
    platform::Ref<board_view::ReviveView> target(&view);
    ReviveDialog::Argument argument{[target] {
                                        if (target) target->Revive();
                                    },
                                    [target] {
                                        if (target) target->Cancel();
                                    }};
    gui->Show<ReviveDialog>(argument);
}

ReviveDecision& InstallReviveDecision(board_view::LattisView& view) {
    auto* revive = view.Owner().GetComponentInChildren<board_view::ReviveView>(true);
    auto& decision = revive->Owner().AddComponent<ReviveDecision>();
    // Decide reads the game view's Argument through this pointer, so it must be set before a
    // decision is asked for.
    decision.gameView = &view;
    revive->decision = &decision;
    return decision;
}

}  // namespace blocks::revive
