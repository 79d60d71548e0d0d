#pragma once
// Offers a revive for a rewarded video. A bar empties in `remainSecond` seconds; watching the
// video to its reward revives; "No thanks", the back key or letting the bar run out declines. Exactly one
// of the argument's two actions runs, once the dialog has hidden.
//
// The bar stands still while a video is showing, so a video longer than the bar can still be
// watched to its end; if the network neither rewards nor closes within `maxVideoSecond`, the
// bar runs on, so the game never waits on the network for good.
#include <functional>

#include "gui/BaseDialog.h"
#include "platform/core/Object.h"
#include "platform/routine/Routine.h"
#include "platform/routine/RoutineScheduler.h"

namespace blocks::platform {
class Button;
class Slider;
class TemplateRegistry;
}  // namespace blocks::platform

namespace blocks::revive {

class IRewardedVideos;

class ReviveDialog : public gui::BaseDialog {
public:
    static constexpr const char* kWatchCaption = "Watch a short video ad";

    struct Argument {
        std::function<void()> OnRevive;
        std::function<void()> OnCancle;
    };

    platform::Button* btnWatchAd = nullptr;
    platform::Button* btnNoThanks = nullptr;
    platform::Slider* remainSlider = nullptr;
    float remainSecond = 5;
    float maxVideoSecond = 60;
    IRewardedVideos* ads = nullptr;
    std::function<void()> hiding;

    void OnInject(const platform::Container& container) override;
    void OnShow(const base::Arguments& args) override;
    void FinishHiding() override;
    void OnBackKey() override { OnCancle(); }

    // The watch button: shows a video when one is ready, otherwise nothing.
    void OnRevive();
    void Revive();
    void OnCancle();
    void OnClickWatchAnAd() {}

    bool WatchingVideo() const { return _watchingSince >= 0; }

protected:
    void OnCreate() override;

private:
    platform::Routine Routine_CheckButtonAds();
    platform::Routine Timer();
    void Choose(std::function<void()> action);
    void VideoClosed();

    Argument _argument;
    platform::RoutineHandle remainRoutine;
    double _watchingSince = -1;  // frame-clock time the current video started; -1 when none
    bool _hidingRequested = false;
};

// The look of the dialog under the template path "Revive/Revive".
void RegisterReviveDialogTemplate(platform::TemplateRegistry& templates);

}  // namespace blocks::revive
