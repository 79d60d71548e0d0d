#pragma once
// The pause menu: resume, play again, go home; every choice first offers an interstitial.
// Play again and go home end the running game, so both ask through the confirm dialog first.
#include <functional>

#include "gui/BaseDialog.h"
#include "platform/core/Object.h"
#include "screens/IMenuInGameListener.h"
#include "screens/InterstitialHook.h"

namespace blocks::screens {


class MenuInGame : public gui::BaseDialog {
public:
    static constexpr const char* kResume = "menu_resume";
    static constexpr const char* kReset = "menu_reset";
    static constexpr const char* kHome = "menu_home";
    static constexpr const char* kRestartQuestion = "Restart?";
    static constexpr const char* kHomeQuestion = "Go home?";
    static constexpr const char* kEndsTheGame = "The game you are playing will end.";

    InterstitialHook ads;

    void OnInject(const platform::Container& container) override {
        gui::BaseDialog::OnInject(container);
        if (!ads) ads = InterstitialsOf(container);
    }

    // Held weakly: a dialog that outlives its game screen no longer reaches it.
    void SetListener(IMenuInGameListener* listener) { _listener = listener; }

    void OnClickResume();
    void OnClickReset();
    void OnClickHome();
    void OnTapShowLeaderBoard();
    void OnBackKey() override { OnClickResume(); }
    void FinishHiding() override;

private:
    void CloseThen(const char* placement, std::function<void()> afterHiding);
    void AskThen(const char* question, const char* yes, std::function<void()> confirmed);

    platform::Ref<IMenuInGameListener> _listener;
    std::function<void()> _finishHidingAction;
};

}  // namespace blocks::screens
