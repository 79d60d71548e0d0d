/*
 * Checks how windows are loaded, stacked, animated, hidden and reached by the back key, all
 * through the harness's gui object. Show returns a builder at once, while the window itself
 * appears only when its template has loaded, so tests step frames or settle before they use it.
 * Results are read from the builder, from the overlay's place among its siblings and from a
 * journal of hook calls. Several tests show a class once beforehand, because with a loaded
 * template the next Show makes the window before it returns.
 */
#include "GuiHarness.h"
#include "log/Log.h"

namespace blocks::gui::testing {
namespace {

// Both calls come before any frame has run, so they share one pending load, yet each builder gets
// a window of its own. The later call ends on top, with the overlay between the two.
TEST_F(GuiTest, TwoShowsBeforeTheTemplateLoadedShareOneLoadAndStack) {
    auto first = gui().Show<ConfirmDialog>();
    auto second = gui().Show<ConfirmDialog>();
    EXPECT_EQ(root.dialogs.PendingLoadCount(), 1u);
    EXPECT_EQ(first->Window(), nullptr) << "no window before its template has loaded";

    Settle();
    ASSERT_NE(first->Window(), nullptr);
    ASSERT_NE(second->Window(), nullptr);
    EXPECT_NE(first->Window(), second->Window());
    EXPECT_EQ(root.dialogs.PresentBuilder(), second);
    EXPECT_TRUE(root.overlay.Enabled());
    EXPECT_LT(Index(*first->Window()), OverlayIndex());
    EXPECT_EQ(OverlayIndex() + 1, Index(*second->Window())) << "overlay right under the topmost dialog";
}

// The first show only serves to load the template; the second is checked without stepping a frame.
TEST_F(GuiTest, ShowOfALoadedClassMakesItsWindowBeforeShowReturns) {
    ShowSettled<MessageDialog>();
    auto again = gui().Show<MessageDialog>();
    EXPECT_NE(again->Window(), nullptr);
    EXPECT_EQ(root.dialogs.PendingLoadCount(), 0u);
}

// The overlay belongs directly under the topmost dialog, so it moves down when the upper one goes
// and is switched off only when no dialog is left.
TEST_F(GuiTest, HidingTheTopDialogPutsTheOverlayUnderTheOneLeftAndHidingThatTurnsItOff) {
    auto lower = ShowSettled<ConfirmDialog>();
    auto upper = ShowSettled<MenuInGame>();
    gui().Hide<MenuInGame>();
    Settle();
    EXPECT_EQ(upper->Window(), nullptr) << "destroyed after hiding";
    EXPECT_EQ(gui().Showing<MenuInGame>(), nullptr);
    EXPECT_TRUE(root.overlay.Enabled());
    EXPECT_EQ(OverlayIndex() + 1, Index(*lower->Window()));

    gui().Hide<ConfirmDialog>();
    Settle();
    EXPECT_FALSE(root.overlay.Enabled());
    EXPECT_TRUE(root.dialogs.ShowBuilders().empty());
}

// With nothing to hide, Hide returns null, and the frames that follow must not start a transition.
TEST_F(GuiTest, HideOfAClassThatIsNotShownDoesNothing) {
    EXPECT_EQ(gui().Hide<ConfirmDialog>(), nullptr);
    engine.StepFrames(2);
    EXPECT_FALSE(root.dialogs.InTransition());
}

TEST_F(GuiTest, OnShowIsRaisedOncePerShowBeforeTheWindowExists) {
    ShowSettled<MessageDialog>();  // loaded: the next window is made inside Show
    int raised = 0;
    bool windowExisted = false;
    gui().OnShow.Add([&](const std::shared_ptr<BaseBuilder>& builder) {
        ++raised;
        // A window made too early would show in one of two ways: the builder already has it, or
        // its OnShow hook has run. The show above left one journal entry, so a count above 1 means
        // the new window's hook came first.
        windowExisted = builder->Window() != nullptr || journal.Count("Message:OnShow") > 1;
    });
    gui().Show<MessageDialog>();
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(windowExisted);
    EXPECT_EQ(journal.Count("Message:OnShow"), 2);
}

// Without an animator there is nothing to wait for: a window shown in frame N gets both its start
// and its finish hook in frame N + 1, and hiding keeps the same rhythm.
TEST_F(GuiTest, WindowWithoutAnimatorRunsItsStartAndFinishHooksOneFrameLaterInOneFrame) {
    auto builder = ShowSettled<Game>();
    Game* game = builder->Window();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->startShowingAt, game->shownAt + 1);
    EXPECT_EQ(game->finishShowingAt, game->startShowingAt);

    std::int64_t startHidingAt = -1, finishHidingAt = -1;  // read in the callbacks: the window goes at the frame's end
    builder->OnHide([&](Game* window) { startHidingAt = window->startHidingAt; },
                    [&](Game* window) { finishHidingAt = window->finishHidingAt; });
    // Taken before Hide, so that both hiding hooks can be expected exactly one frame after the
    // request.
    std::int64_t hideAt = journal.Frame();
    gui().Hide<Game>();
    engine.Step();
    EXPECT_EQ(startHidingAt, hideAt + 1);
    EXPECT_EQ(finishHidingAt, hideAt + 1);
}

TEST_F(GuiTest, AnimatedTransitionLastsAsLongAsTheAnimatorsState) {
    auto builder = gui().Show<Home>();
    // Three frames are enough to load the template and start the animation, but not to finish it.
    engine.StepFrames(3);
    ASSERT_NE(builder->Window(), nullptr);
    EXPECT_TRUE(root.scenes.InTransition());
    EXPECT_TRUE(journal.Has("Home:StartShowing"));
    EXPECT_FALSE(journal.Has("Home:FinishShowing"));
    Settle();
    Home* home = builder->Window();
    // The journal counts frames, at 60 to the second. The tolerance of 2.5 frames allows for the
    // steps on which the animation's start and end are noticed.
    float seconds = static_cast<float>(home->finishShowingAt - home->startShowingAt) / 60.0f;
    EXPECT_NEAR(seconds, kSceneTransitionTimes.show, 2.5f / 60) << "finishes when the \"Show\" state has ended";
}

// In each stage the window's own hook runs before the callback given to the builder, and EventHide
// closes the sequence once the window is gone. The handlers can be added after Show because the
// template is not loaded yet, so no hook has run.
TEST_F(GuiTest, HooksAndCallbacksRunInTheirOrder) {
    auto builder = gui().Show<Home>();
    builder->EventShow.Add([this] { journal.Add("EventShow"); });
    builder->OnShow([this](Home*) { journal.Add("startShowing"); }, [this](Home*) { journal.Add("finishShowing"); });
    builder->OnHide([this](Home*) { journal.Add("startHiding"); }, [this](Home*) { journal.Add("finishHiding"); });
    bool destroyedBeforeEventHide = false;
    builder->EventHide.Add([&] {
        // The null test comes first, so the window is dereferenced only while the builder still
        // has one.
        destroyedBeforeEventHide = builder->Window() == nullptr || builder->Window()->Owner().IsDestroyed();
        journal.Add("EventHide");
    });
    Settle();
    gui().Hide<Home>();
    Settle();
    const std::vector<std::string> expected = {
        "Home:OnShow",      "EventShow",     "Home:StartShowing", "startShowing", "Home:FinishShowing",
        "finishShowing",    "Home:OnHide",   "Home:StartHiding",  "startHiding",  "Home:FinishHiding",
        "finishHiding",     "EventHide"};
    EXPECT_EQ(journal.lines, expected);
    EXPECT_TRUE(destroyedBeforeEventHide);
}

// Arguments are found by position: nullptr is number 0 and 5 is number 1. Nothing was passed as
// number 2, so the fallback -1 comes back. Arguments to Hide are numbered separately, again from
// 0.
TEST_F(GuiTest, ShowingArgumentsReachTheWindowBeforeItsOnShow) {
    auto builder = gui().Show<Game>(nullptr, 5);
    Settle();
    EXPECT_EQ(builder->Window()->ShowingArg<int>(1, 0), 5);
    EXPECT_EQ(builder->Window()->ShowingArg<int>(2, -1), -1);
    builder->Window()->Hide("bye");
    EXPECT_EQ(builder->Window()->HidingArg<std::string>(0, ""), "bye");
}

// The error is thrown out of Show itself, before any template is loaded.
TEST_F(GuiTest, AWindowClassWithoutARowIsACompositionError) {
    EXPECT_THROW(gui().Show<NotInTable>(), std::logic_error);
}

TEST_F(GuiTest, AMissingTemplateIsLoggedAndNoWindowIsMade) {
    // Set up before Show, so that it also catches what is logged while the load fails.
    log::Capture capture;
    auto builder = gui().Show<EditNameDialog>();
    Settle();
    EXPECT_EQ(builder->Window(), nullptr);
    EXPECT_TRUE(capture.Contains("Window EditNameDialog not shown: its template \"Dialogs/EditName\" did not load"));
    EXPECT_FALSE(root.overlay.Enabled());
}

// The template loads but holds MessageDialog instead of the class asked for. The builder must then
// be dropped from the list too, not just left without a window. Inside the lambda, root is the
// template's object and hides the fixture's root.
TEST_F(GuiTest, ATemplateCarryingAnotherWindowClassIsNotShown) {
    engine.Templates().Register("Dialogs/EditName", [](platform::SceneObject& root) { root.AddComponent<MessageDialog>(); });
    log::Capture capture;
    auto builder = gui().Show<EditNameDialog>();
    Settle();
    EXPECT_EQ(builder->Window(), nullptr);
    EXPECT_TRUE(root.dialogs.ShowBuilders().empty());
    EXPECT_TRUE(capture.Contains("does not carry that window class"));
}

// A hide asked for before the window has finished showing (in its OnShow, in the frame it was
// made, or while its template still loads) is carried out once the show is over: the window
// goes and its hide is announced, whether or not it is animated.
enum class HideMoment { InOnShow, SameFrame, WhileLoading };

// One combination to test: name labels the case, and animated chooses which window class is used.
struct EarlyHide {
    const char* name;
    HideMoment moment;
    bool animated;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// failures then print the case name instead of raw bytes.
void PrintTo(const EarlyHide& c, std::ostream* os) { *os << c.name; }

class EarlyHides : public GuiTest, public ::testing::WithParamInterface<EarlyHide> {
protected:
    // Asks for a hide at the moment the parameter names, then checks that the show still ran to
    // its end and that exactly one hide followed.
    template <class T>
    void HideEarly(const char* windowName) {
        const HideMoment moment = GetParam().moment;
        // These two moments need a window that is made inside Show, so the template is loaded by a
        // full show and hide first. Clearing the journal afterwards keeps those hooks out of the
        // counts below.
        if (moment != HideMoment::WhileLoading) {
            ShowSettled<T>();  // its template is loaded
            gui().template Hide<T>();
            Settle();
            journal.lines.clear();
        }
        // Installed only after the warm-up, which would otherwise have hidden its own window as
        // well.
        if (moment == HideMoment::InOnShow) journal.inOnShow = [](Window& window) { window.Hide(); };
        auto builder = gui().template Show<T>();
        int hidden = 0;
        // For a hide asked for in OnShow the request has already been made by now. The handler
        // still counts it, because the hide is announced only after the show is over.
        builder->EventHide.Add([&hidden] { ++hidden; });
        if (moment == HideMoment::SameFrame) {
            ASSERT_NE(builder->Window(), nullptr);
            gui().template Hide<T>();
        } else if (moment == HideMoment::WhileLoading) {
            ASSERT_EQ(builder->Window(), nullptr);
            // There is no window yet, so the request goes to the builder.
            builder->Hide({});
        }
        Settle();
        // Two extra frames give a wrongly repeated announcement time to appear.
        engine.StepFrames(2);
        EXPECT_EQ(builder->Window(), nullptr) << "destroyed";
        EXPECT_EQ(gui().template Showing<T>(), nullptr);
        EXPECT_EQ(hidden, 1) << "the hide is announced once";
        const std::string name = windowName;
        EXPECT_EQ(journal.Count(name + ":OnHide"), 1);
        EXPECT_EQ(journal.Count(name + ":FinishHiding"), 1);
        EXPECT_EQ(journal.Count(name + ":FinishShowing"), 1) << "the show ran to its end first";
        EXPECT_FALSE(root.overlay.Enabled());
    }
};

// The window class is a template argument, so the runtime flag has to be turned into a type by
// this branch.
TEST_P(EarlyHides, EndWithTheWindowHidden) {
    if (GetParam().animated) {
        HideEarly<ConfirmDialog>("Confirm");
    } else {
        HideEarly<MessageDialog>("Message");
    }
}

// Three moments, each with and without an animator, make six cases. The names become part of the
// test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(GuiTest, EarlyHides,
                         ::testing::Values(EarlyHide{"InOnShowAnimated", HideMoment::InOnShow, true},
                                           EarlyHide{"InOnShowWithoutAnimator", HideMoment::InOnShow, false},
                                           EarlyHide{"SameFrameAnimated", HideMoment::SameFrame, true},
                                           EarlyHide{"SameFrameWithoutAnimator", HideMoment::SameFrame, false},
                                           EarlyHide{"WhileLoadingAnimated", HideMoment::WhileLoading, true},
                                           EarlyHide{"WhileLoadingWithoutAnimator", HideMoment::WhileLoading, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowTableTest, ListsTheGameWindowsInOrder) {
    const auto& rows = Resources::Rows();
    // An assertion rather than an expectation, because row 12 is read below and needs at least 13
    // rows.
    ASSERT_GE(rows.size(), 13u);
    EXPECT_EQ(rows[0].windowName, "ConfirmDialog");
    EXPECT_EQ(rows[0].path, "Dialogs/Confirm");
    EXPECT_EQ(rows[4].windowName, "Game");
    EXPECT_EQ(rows[4].groupType, std::type_index(typeid(GroupScene)));
    EXPECT_EQ(rows[12].path, "GUI/Message");
    const WindowMeta& meta = Resources::FindMeta<MenuInGame>();
    EXPECT_EQ(meta.Name(), "MenuInGame");
    EXPECT_EQ(meta.groupType, std::type_index(typeid(GroupDialog)));
    // Comparing addresses shows that repeated lookups return the same row and not a fresh copy.
    EXPECT_EQ(&meta, &Resources::FindMeta<MenuInGame>());
}

// --- back key ---

TEST_F(GuiTest, BackKeyReachesOnlyTheTopDialogOverAFullScreenWindow) {
    auto game = ShowSettled<Game>();
    auto menu = ShowSettled<MenuInGame>();
    PressBack();
    engine.Step();
    ReleaseBack();
    // Longer than the 30-frame repeat wait, so a second handling of the same press would show up
    // in the count.
    engine.StepFrames(40);
    EXPECT_EQ(menu->Window()->backKeyFrames.size(), 1u);
    EXPECT_TRUE(game->Window()->backKeyFrames.empty());
}

// A press made during a transition is discarded, not queued. ConfirmDialog hides on the back key
// by default, so its still being shown after settling proves that the press did not take effect
// late.
TEST_F(GuiTest, BackKeyIsDroppedWhileTheDialogGroupIsInTransition) {
    auto game = ShowSettled<Game>();
    auto confirm = gui().Show<ConfirmDialog>();
    engine.StepFrames(3);
    ASSERT_TRUE(root.dialogs.InTransition());
    PressBack();
    engine.Step();
    ReleaseBack();
    Settle();
    EXPECT_TRUE(game->Window()->backKeyFrames.empty());
    EXPECT_EQ(gui().Showing<ConfirmDialog>(), confirm) << "the press was not handled later either";
}

TEST_F(GuiTest, BackKeyWithNoWindowShownDoesNothing) {
    PressBack();
    engine.StepFrames(40);
    EXPECT_TRUE(journal.lines.empty());
}

// The first press is handled in frame 1 and repeats follow in frames 31 and 61, so 61 frames give
// exactly three.
TEST_F(GuiTest, HeldBackKeyRepeatsEveryHalfSecond) {
    auto game = ShowSettled<Game>();
    PressBack();
    engine.StepFrames(61);
    const auto& frames = game->Window()->backKeyFrames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1] - frames[0], 30);
    EXPECT_EQ(frames[2] - frames[1], 30);
}

// Presses that no frame sees held: released in the frame they went down, or made while the
// last press waits out its half second.
struct QuickPresses {
    const char* name;
    int presses;
    // Frames stepped after each press, the last one included.
    int framesBetween;
    std::size_t handled;
};

class QuickBackPresses : public GuiTest, public ::testing::WithParamInterface<QuickPresses> {};

// The key goes down and up with no frame in between, so code that only looked at the held state in
// a frame would miss it. The final 120 frames let a waiting press through and would also expose
// any surplus repeat.
TEST_P(QuickBackPresses, AreEachHandledOnce) {
    auto game = ShowSettled<Game>();
    for (int i = 0; i < GetParam().presses; ++i) {
        engine.SetKey(platform::Key::Back, true);
        engine.SetKey(platform::Key::Back, false);
        engine.StepFrames(GetParam().framesBetween);
    }
    engine.StepFrames(120);
    EXPECT_EQ(game->Window()->backKeyFrames.size(), GetParam().handled);
}

// With 40 frames between them the second tap falls after the 30-frame wait; with 10 it falls
// inside it and must be kept until the wait ends. Both give two handled presses.
INSTANTIATE_TEST_SUITE_P(GuiTest, QuickBackPresses,
                         ::testing::Values(QuickPresses{"OneTapInsideAFrame", 1, 1, 1},
                                           QuickPresses{"TwoTapsApart", 2, 40, 2},
                                           QuickPresses{"SecondTapDuringTheRepeatWait", 2, 10, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiTest, BackKeyHidesADialogThatKeepsTheDefault) {
    ShowSettled<ConfirmDialog>();
    PressBack();
    engine.Step();
    ReleaseBack();
    Settle();
    EXPECT_EQ(gui().Showing<ConfirmDialog>(), nullptr);
    EXPECT_FALSE(root.overlay.Enabled());
}

}  // namespace
}  // namespace blocks::gui::testing
