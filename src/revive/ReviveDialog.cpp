/*
 * Runs a timed offer as two routines that share `_watchingSince`: one refreshes the watch button
 * from the ad source, the other drains the bar and pauses while that field marks a video as
 * showing. A reward, a refusal and an empty bar all end in Choose, which stores the picked action
 * in `hiding` and starts the hide; FinishHiding then runs it. The template at the end builds the
 * widgets and hands their pointers to the dialog.
 */
#include "revive/ReviveDialog.h"

#include <algorithm>
#include <utility>

#include "log/Log.h"
#include "base/ActionExtensions.h"
#include "gui/Theme.h"
#include "gui/Widgets.h"
#include "gui/Transitions.h"
#include "platform/assets/Templates.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "revive/RewardedVideos.h"

namespace blocks::revive {

using platform::NextFrame;
using platform::WaitSeconds;

namespace {
constexpr float kCheckButtonSeconds = 1;
constexpr float kAfterBarSeconds = 0.2f;
}  // namespace

void ReviveDialog::OnInject(const platform::Container& container) {
    BaseDialog::OnInject(container);
    // A source set beforehand is kept; the container only fills an empty field.
    if (!ads) ads = container.Find<IRewardedVideos>();
}

void ReviveDialog::OnCreate() {
    if (btnWatchAd) btnWatchAd->onClick.Add([this] { OnRevive(); });
    if (btnNoThanks) btnNoThanks->onClick.Add([this] { OnCancle(); });
}

void ReviveDialog::OnShow(const base::Arguments& args) {
    BaseDialog::OnShow(args);
    _argument = ShowingArg<Argument>(0, Argument{});
    StartRoutine(Routine_CheckButtonAds());
    remainRoutine = StartRoutine(Timer());
}

void ReviveDialog::OnRevive() {
    if (WatchingVideo() || _hidingRequested) return;
    // Readiness is asked again at the tap, since the button's state can be up to a second old.
    if (!ads || !ads->RewardedReady()) return;
    // Set before the video is requested, so a callback that runs inside ShowRewarded can still
    // clear it; set afterwards, the mark would outlive the video and hold the bar.
    _watchingSince = GetScene()->Time().time;
    if (btnWatchAd) btnWatchAd->interactable = false;  // until the video is over
    // The network may call back after this dialog is gone; the weak reference then reads null.
    platform::Ref<ReviveDialog> self(this);
    ads->ShowRewarded(
        [self] {
            if (self) self->Revive();
        },
        [self] {
            if (self) self->VideoClosed();
        });
}

void ReviveDialog::Revive() { Choose(_argument.OnRevive); }

void ReviveDialog::OnCancle() { Choose(_argument.OnCancle); }

// The choice made last before the dialog has hidden wins: a reward that arrives while the
// dialog hides after a cancel still revives.
void ReviveDialog::Choose(std::function<void()> action) {
    hiding = std::move(action);
    // Stopped so that the countdown can't run out later and replace this choice with a decline.
    StopRoutine(remainRoutine);
    _watchingSince = -1;
    // A second choice has already swapped the stored action above; the hide must not start twice.
    if (_hidingRequested) return;
    _hidingRequested = true;
    Hide();
}

// Closing decides nothing by itself: the bar runs on from where it stood, and the button comes
// back at its next check.
void ReviveDialog::VideoClosed() { _watchingSince = -1; }

void ReviveDialog::FinishHiding() {
    BaseDialog::FinishHiding();
    // Emptied before the call, so the action can't run a second time and no longer depends on the
    // field while it runs.
    auto chosen = std::exchange(hiding, nullptr);
    base::Do(chosen);
}

platform::Routine ReviveDialog::Routine_CheckButtonAds() {
    while (true) {
        if (btnWatchAd) btnWatchAd->interactable = ads && ads->RewardedReady() && !WatchingVideo();
        co_await WaitSeconds{kCheckButtonSeconds};
    }
}

platform::Routine ReviveDialog::Timer() {
    float remain = remainSecond;
    if (remainSlider) remainSlider->SetValue(1, false);
    while (remain > 0) {
        co_await NextFrame{};
        const auto& time = GetScene()->Time();
        // Tested before the countdown step, so the bar moves again in the very frame that gives
        // up. With the default 60, a video started at 12.0 is dropped in the first frame after
        // 72.0, and a bar that had 3 s left goes on from 3.
        if (WatchingVideo() && time.time - _watchingSince > maxVideoSecond) {
            log::Warn("Rewarded video gave no answer in {} s; the revive offer runs out", maxVideoSecond);
            _watchingSince = -1;
        }
        if (!WatchingVideo()) remain -= time.deltaTime;
        // The last frame usually overshoots zero, hence the clamp: 2 s left of 5 shows 0.4, and
        // -0.01 s shows 0.
        if (remainSlider) remainSlider->SetValue(std::max(0.f, remain / remainSecond), false);
    }
    // Leaves the empty bar visible for a moment before declining; a choice made meanwhile stops
    // this routine.
    co_await WaitSeconds{kAfterBarSeconds};
    OnCancle();
}

namespace {

using platform::SceneObject;
using platform::Vec2;
using themes::ThemeEnum;
namespace theme = gui::theme;

SceneObject& Box(SceneObject& parent, const char* name, Vec2 size, float y, theme::Paint color, float radius) {
    return gui::widgets::Panel(parent, name, {0, y}, size, color, radius).Owner();
}

// The box is 1.4 times the text size in height, so size 44 gets 61.6.
void Label(SceneObject& parent, const char* text, float y, float size, theme::Paint color) {
    gui::widgets::Label(parent, "Label", text, {0, y}, {420, size * 1.4f}, size, color);
}

platform::Slider& Bar(SceneObject& parent, float y) {
    SceneObject& track = Box(parent, "Remain", {360, 24}, y, theme::kTimerBack, 12);
    SceneObject& fill = track.CreateChild("Fill");
    fill.AddComponent<platform::RectTransform>(Vec2{360, 24}, Vec2{0, 0.5f});
    gui::widgets::Tint(fill.AddComponent<platform::Image>(platform::Color::White(), 12), ThemeEnum::Revive_Remain);
    auto& slider = track.AddComponent<platform::Slider>();
    slider.fill = &fill;
    slider.interactable = false;  // a countdown, not a control
    return slider;
}

platform::Button& WatchButton(SceneObject& parent, float y) {
    // It says what the tap does: the revive costs a video advertisement.
    SceneObject& button = Box(parent, "WatchAd", {380, 72}, y, ThemeEnum::Button_Positive, 36);
    Label(button, ReviveDialog::kWatchCaption, 0, 26, theme::kTextOnButton);
    return gui::widgets::AddButton(button);
}

}  // namespace

void RegisterReviveDialogTemplate(platform::TemplateRegistry& templates) {
    templates.Register("Revive/Revive", [](SceneObject& root) {
        root.AddComponent<platform::RectTransform>().FillParent();
        SceneObject& panel = Box(root, "Panel", {460, 400}, 0, theme::kPanel, 28);
        Label(panel, "Continue?", 130, 44, theme::kText);
        Label(panel, "Watch a video to clear part of the board", 70, 22, theme::kTextSoft);
        auto& slider = Bar(panel, 10);
        auto& button = WatchButton(panel, -75);
        auto& noThanks = gui::widgets::MakeButton(panel, "NoThanks", "No thanks", {0, -158}, {200, 52},
                                                  {gui::theme::kSecondary, gui::theme::kTextOnButton, 24, 26});
        // `ads` stays unset here, which leaves it to OnInject to find the source.
        auto& dialog = root.AddComponent<ReviveDialog>();
        dialog.remainSlider = &slider;
        dialog.btnWatchAd = &button;
        dialog.btnNoThanks = &noThanks;
        gui::AddDialogTransitions(root);
    });
}

}  // namespace blocks::revive
