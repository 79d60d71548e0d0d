/*
 * Carries out the pause menu's choices. Resume closes at once, while restart and home first pass
 * through AskThen; all three then close through CloseThen, whose stored action FinishHiding runs.
 * The leaderboard button leaves the menu open.
 */
#include "screens/MenuInGame.h"

#include "gui/GUI.h"
#include "platform/core/Object.h"
#include "screens/ConfirmDialog.h"
#include "screens/IMenuInGameListener.h"

namespace blocks::screens {

void MenuInGame::OnClickResume() { CloseThen(kResume, nullptr); }

void MenuInGame::OnClickReset() {
    AskThen(kRestartQuestion, "Restart", [this] {
        CloseThen(kReset, [this] {
            if (auto* listener = _listener.Get()) listener->Reset();
        });
    });
}

void MenuInGame::OnClickHome() {
    AskThen(kHomeQuestion, "Home", [this] {
        CloseThen(kHome, [this] {
            if (auto* listener = _listener.Get()) listener->OnGotoHome();
        });
    });
}

void MenuInGame::AskThen(const char* question, const char* yes, std::function<void()> confirmed) {
    if (!_gui) return confirmed();
    platform::Ref<MenuInGame> self(this);
    // The confirmed action uses the raw menu pointer, so it runs only while the menu still exists.
    auto onYes = [self, confirmed = std::move(confirmed)] {
        if (self) confirmed();
    };
    _gui->Show<ConfirmDialog>(ConfirmArg::Build(
        question, kEndsTheGame, {ButtonArg::Build(yes, true, std::move(onYes)), ButtonArg::Build("Cancel", true, nullptr)}));
}

void MenuInGame::OnTapShowLeaderBoard() {
    if (auto* listener = _listener.Get()) listener->ShowLeaderBoard();
}

void MenuInGame::CloseThen(const char* placement, std::function<void()> afterHiding) {
    OfferInterstitial(ads, placement);
    // Stored before Hide, so the action is in place whenever FinishHiding comes.
    _finishHidingAction = std::move(afterHiding);
    Hide();
}

void MenuInGame::FinishHiding() {
    BaseDialog::FinishHiding();
    // Moved to a local first, so the running action does not depend on the member.
    if (auto action = std::move(_finishHidingAction)) action();
}

}  // namespace blocks::screens
