#pragma once
// "Rate us": Rate opens the store page and keeps the dialog open until the player comes back;
// Later (also the back key) and No thanks close it. Once hidden, the flow is over.
#include <functional>

#include "gui/BaseDialog.h"
#include "platform/time/WallClock.h"
#include "retention/RateMeArgument.h"

namespace blocks::platform {
class AppServices;
}

namespace blocks::retention {

class RateMeDialog : public gui::BaseDialog {
public:
    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;
    void FinishHiding() override;
    void OnBackKey() override { OnClickLater(); }

    void OnClickRate();
    void OnClickLater();
    void OnClickNoThanks();

    // The player came back to the game: a long enough visit to the store page counts as rated.
    void CheckRateMeDone();

private:
    void SetUserAction(data::UserAction action);
    void ListenForReturn();

    RateMeArgument _argument;
    platform::AppServices* _app = nullptr;
    platform::Ticks openUrlTime = 0;
    std::function<void()> onAppReume;
    bool _listening = false;
};

}  // namespace blocks::retention
