#include "screens/MenuInGame.h"

#include "screens/IMenuInGameListener.h"

namespace blocks::screens {

void MenuInGame::OnClickResume() { CloseThen(kResume, nullptr); }

void MenuInGame::OnClickReset() {
    CloseThen(kReset, [this] {
        if (_listener) _listener->Reset();
    });
}

void MenuInGame::OnClickHome() {
    CloseThen(kHome, [this] {
        if (_listener) _listener->OnGotoHome();
    });
}

void MenuInGame::OnTapShowLeaderBoard() {
    if (_listener) _listener->ShowLeaderBoard();
}

void MenuInGame::CloseThen(const char* placement, std::function<void()> afterHiding) {
    OfferInterstitial(ads, placement);
    _finishHidingAction = std::move(afterHiding);
    Hide();
}

void MenuInGame::FinishHiding() {
    BaseDialog::FinishHiding();
    if (auto action = std::move(_finishHidingAction)) action();
}

}  // namespace blocks::screens
