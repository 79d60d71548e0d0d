// The revive dialog in a headless engine: its countdown, the back key, the watch button and
// every way a rewarded video can end (reward, early close, no answer, answer too late).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gui/GUI.h"
#include "gui/GroupDialog.h"
#include "gui/GuiRoot.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "revive/ReviveDialog.h"
#include "FakeRewardedVideos.h"

namespace blocks::revive {
namespace {

using testing::FakeRewardedVideos;

// Plays the revive dialog in an engine stepped by hand, against a video network that answers only
// when a test calls its callbacks. A test opens the dialog, acts on it and steps on until "revive"
// or "cancel" lands in choices. The choice is reported only once the dialog has hidden, so an
// input alone leaves the list empty. Comparing the whole list also catches a second report.
class ReviveDialogTest : public ::testing::Test {
protected:
    ReviveDialogTest() : root(gui::BuildGuiRoot(engine, engine.Canvas())) {
        // The engine, the GUI and the fake network are bound before InjectInto, which takes what
        // it hands out from these bindings.
        engine.Injector().Bind(engine);
        engine.Injector().Bind(root.gui);
        engine.Injector().Bind<IRewardedVideos>(videos);
        RegisterReviveDialogTemplate(engine.Templates());
        engine.Injector().InjectInto(engine.Canvas());
        engine.Step();
    }

    // Opens the dialog and steps until its show transition has ended; returns the frame-clock
    // time at which it was made (when its countdown starts).
    double Open() {
        ReviveDialog::Argument argument{[this] { choices.push_back("revive"); },
                                        [this] { choices.push_back("cancel"); }};
        builder = root.gui.Show<ReviveDialog>(argument);
        // The window may be made some frames after Show, so up to ten steps are allowed for it.
        for (int i = 0; i < 10 && !builder->Window(); ++i) engine.Step();
        EXPECT_NE(Dialog(), nullptr);
        double shown = Now();
        while (root.dialogs.InTransition()) engine.Step();
        return shown;
    }
    ReviveDialog* Dialog() const { return builder ? builder->Window() : nullptr; }
    double Now() const { return engine.Time().time; }

    // Steps until a choice has been reported, at most `seconds`; the time it took.
    double StepUntilChoice(double seconds) {
        double start = Now();
        while (choices.empty() && Now() - start < seconds) engine.Step();
        return Now() - start;
    }
    void StepSeconds(double seconds) {
        double start = Now();
        while (Now() - start < seconds) engine.Step();
    }

    // Goes through the engine like a real tap, so it has an effect only while the button is
    // enabled.
    void TapWatch() { engine.Tap(Dialog()->btnWatchAd->Owner()); }
    void PressBack() { engine.PressBack(); }

    // Starts with no video ready; tests that watch one set ready before Open.
    FakeRewardedVideos videos{false};
    platform::Engine engine;
    // Built from the engine in the constructor's initializer list, so it has to be declared after
    // it.
    gui::GuiRoot root;
    std::shared_ptr<gui::Builder<ReviveDialog>> builder;
    std::vector<std::string> choices;
};

TEST_F(ReviveDialogTest, WithoutInputItCancelsAfterTheBarAndAFifthOfASecond) {
    double shown = Open();
    StepSeconds(4.5);
    EXPECT_GT(Dialog()->remainSlider->Value(), 0) << "the bar empties over five seconds";
    EXPECT_TRUE(choices.empty());

    StepUntilChoice(3);

    ASSERT_EQ(choices, std::vector<std::string>{"cancel"});
    // Five seconds of bar and a fifth of a second more make 5.2; the tiny margin allows for
    // rounding in the summed frame times.
    EXPECT_GE(Now() - shown, 5.2 - 1e-6);
    EXPECT_LT(Now() - shown, 6.5) << "cancel is reported once the dialog has hidden";
}

// A way to turn the offer down. The lambdas capture nothing, so they convert to plain function
// pointers.
struct Decline {
    const char* name;
    void (*act)(platform::Engine& engine, ReviveDialog& dialog);
};

class ReviveDialogDecline : public ReviveDialogTest, public ::testing::WithParamInterface<Decline> {};

TEST_P(ReviveDialogDecline, CancelsAtOnce) {
    Open();
    GetParam().act(engine, *Dialog());

    double took = StepUntilChoice(2);

    EXPECT_EQ(choices, std::vector<std::string>{"cancel"});
    // The countdown alone needs over five seconds, so less than one shows that the input caused
    // the cancel.
    EXPECT_LT(took, 1.0);
}

INSTANTIATE_TEST_SUITE_P(ReviveDialogTest, ReviveDialogDecline,
                         ::testing::Values(Decline{"BackKey", [](platform::Engine& engine, ReviveDialog&) { engine.PressBack(); }},
                                           Decline{"NoThanksButton",
                                                   [](platform::Engine& engine, ReviveDialog& dialog) {
                                                       ASSERT_NE(dialog.btnNoThanks, nullptr);
                                                       engine.Tap(dialog.btnNoThanks->Owner());
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveDialogTest, TheWatchButtonFollowsReadinessAndDoesNothingWithoutAVideo) {
    Open();
    engine.Step();
    EXPECT_FALSE(Dialog()->btnWatchAd->interactable);
    Dialog()->OnRevive();  // a tap the disabled button would swallow: still nothing
    EXPECT_EQ(videos.shown, 0);

    videos.ready = true;
    StepSeconds(1.05);
    EXPECT_TRUE(Dialog()->btnWatchAd->interactable) << "enabled within a second of a video becoming ready";
    EXPECT_TRUE(choices.empty());
}

TEST_F(ReviveDialogTest, AVideoWatchedToItsEndRevivesEvenWhenLongerThanTheBar) {
    videos.ready = true;
    Open();
    TapWatch();
    ASSERT_EQ(videos.shown, 1);

    // Eight seconds exceed the 5.2 after which an untouched dialog cancels, so an empty list
    // proves that the countdown was held.
    StepSeconds(8);  // the video plays longer than the bar would last
    EXPECT_TRUE(choices.empty()) << "the bar stands still while the video plays";
    // The reward comes before the close; a close without it earns nothing, as the next test shows.
    videos.onReward();
    videos.onClose();
    StepUntilChoice(2);

    EXPECT_EQ(choices, std::vector<std::string>{"revive"});
}

TEST_F(ReviveDialogTest, AVideoClosedEarlyGrantsNothingAndTheBarRunsOn) {
    videos.ready = true;
    Open();
    TapWatch();
    StepSeconds(2);
    videos.onClose();

    double took = StepUntilChoice(10);

    EXPECT_EQ(choices, std::vector<std::string>{"cancel"});
    // Had the bar run on during the two seconds of video, only about three would be left before
    // the hide.
    EXPECT_GT(took, 4.0) << "the bar goes on from where it stood";
}

TEST_F(ReviveDialogTest, ANetworkThatNeverAnswersDoesNotHoldTheGame) {
    videos.ready = true;
    Open();
    // Shortens the wait for an answer. Even if the whole bar still had to run afterwards, 3 + 5.2
    // = 8.2 seconds and the hide fit into the twelve allowed below.
    Dialog()->maxVideoSecond = 3;
    TapWatch();

    StepUntilChoice(12);

    EXPECT_EQ(choices, std::vector<std::string>{"cancel"});
}

TEST_F(ReviveDialogTest, ARewardDuringTheHideAfterACancelStillRevives) {
    videos.ready = true;
    Open();
    TapWatch();
    PressBack();  // cancel chosen, the dialog starts hiding
    // The cancel is chosen but not yet reported. The reward falls into this gap, where it can
    // still turn the choice into a revive.
    ASSERT_TRUE(choices.empty());
    videos.onReward();

    StepUntilChoice(2);

    EXPECT_EQ(choices, std::vector<std::string>{"revive"});
}

TEST_F(ReviveDialogTest, AnAnswerAfterTheDialogHasGoneIsIgnored) {
    videos.ready = true;
    Open();
    TapWatch();
    PressBack();
    StepUntilChoice(2);
    engine.StepFrames(3);

    // The fake still holds both callbacks, so these calls come after the dialog has reported its
    // cancel and gone; they must add no second choice.
    videos.onReward();
    videos.onClose();
    engine.StepFrames(3);

    EXPECT_EQ(choices, std::vector<std::string>{"cancel"}) << "exactly one choice is ever reported";
}

}  // namespace
}  // namespace blocks::revive
