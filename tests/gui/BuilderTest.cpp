/*
 * Follows window builders through showing and hiding on a headless engine, checking when their
 * callbacks run and when they are dropped. Show and Hide only begin a change; Settle steps the
 * engine until no transition or load is left, so results are checked after it.
 */
#include <stdexcept>

#include "GuiHarness.h"
#include "log/Log.h"

namespace blocks::gui::testing {
namespace {

TEST_F(GuiTest, AFailingCallbackIsDroppedAndTheTransitionGoesOn) {
    // Must exist before the dialog is shown, or the logged exception would be missed.
    log::Capture capture;
    bool finished = false;
    auto builder = gui().Show<ConfirmDialog>()->OnShow([](ConfirmDialog*) { throw std::runtime_error("broken callback"); },
                                                      [&finished](ConfirmDialog*) { finished = true; });
    Settle();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(journal.Has("Confirm:FinishShowing"));
    EXPECT_FALSE(root.dialogs.InTransition());
    EXPECT_TRUE(capture.Contains("broken callback"));
}

TEST_F(GuiTest, FinishHidingCallbackRunsOnceWithTheWindowAndIsForgotten) {
    auto builder = gui().Show<MessageDialog>();
    std::vector<MessageDialog*> finishedWith;
    builder->OnHide(nullptr, [&finishedWith](MessageDialog* window) { finishedWith.push_back(window); });
    Settle();
    // Taken before the hide, and afterwards only compared as an address.
    MessageDialog* window = builder->Window();
    gui().Hide<MessageDialog>();
    Settle();
    ASSERT_EQ(finishedWith.size(), 1u);
    EXPECT_EQ(finishedWith[0], window);

    // No OnHide is registered again, so the count stays at 1 after this second hide.
    builder->Show({});  // a builder used again: its callbacks were forgotten at the end of the hide
    Settle();
    gui().Hide<MessageDialog>();
    Settle();
    EXPECT_EQ(finishedWith.size(), 1u);
}

TEST_F(GuiTest, NextShowingOfTheClassHasItsOwnBuilder) {
    auto first = ShowSettled<MessageDialog>();
    int firstHides = 0;
    first->OnHide(nullptr, [&firstHides](MessageDialog*) { ++firstHides; });
    gui().Hide<MessageDialog>();
    Settle();
    auto second = ShowSettled<MessageDialog>();
    // Were the builder shared, the first showing's callback could run again and firstHides would
    // reach 2.
    EXPECT_NE(first, second);
    gui().Hide<MessageDialog>();
    Settle();
    EXPECT_EQ(firstHides, 1);
}

TEST_F(GuiTest, SecondHideOfTheSameShowingIsIgnored) {
    auto builder = ShowSettled<ConfirmDialog>();
    int hidden = 0;
    builder->EventHide.Add([&hidden] { ++hidden; });
    builder->Window()->Hide();
    // A single frame instead of Settle, so the second Hide arrives right behind the first.
    engine.Step();
    builder->Window()->Hide();
    Settle();
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(journal.Count("Confirm:OnHide"), 1);
}

TEST_F(GuiTest, BuilderLookupsFindTheShownBuilderOrMakeANewOne) {
    auto shown = ShowSettled<MessageDialog>();
    EXPECT_EQ(gui().Builder<MessageDialog>(), shown);
    // Nothing has shown this dialog, so the lookup makes a builder that has no window yet.
    auto fresh = gui().Builder<ConfirmDialog>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Window(), nullptr);
    EXPECT_EQ(gui().Showing<ConfirmDialog>(), nullptr) << "a builder made by the lookup is not shown";
}

}  // namespace
}  // namespace blocks::gui::testing
