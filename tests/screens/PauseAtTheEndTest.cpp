// The pause menu opened while a game is ending: the end waits for it, so the game-over dialog
// never opens over it, and a menu whose game has gone no longer reaches that game.
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "../boot/AppFixture.h"
#include "board_view/LattisView.h"
#include "gui/BaseBuilder.h"
#include "screens/ConfirmDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"

namespace blocks::screens {
namespace {

constexpr const char* kDialogs = "GUI/GroupDialog/";

class PauseAtTheEndTest : public boot::testing::AppTest {
protected:
    // A returning player's game of `mode`, in playing; no video is ever ready, so a game over
    // goes to its dialog without a revive offer.
    Game* PlayMode(const std::string& mode) {
        ReturningPlayer();
        demoAds = "rewarded:never";
        Start();
        EXPECT_NE(WaitShown<Home>(), nullptr);
        Tap("GUI/GroupScene/Home/Modes/Mode_" + mode);
        Game* game = WaitShown<Game>();
        auto playing = [this] {
            auto* lattis = Running();
            return lattis && lattis->CurrentState() == lattis->playing.get();
        };
        return game && StepUntil(playing) ? game : nullptr;
    }
    void Pause() {
        Back();
        ASSERT_NE(WaitShown<MenuInGame>(), nullptr);
    }
    void ChooseHomeInPauseMenu() {
        Tap(std::string(kDialogs) + "MenuInGame/Card/Home");
        ASSERT_NE(WaitShown<ConfirmDialog>(), nullptr);
        Tap(std::string(kDialogs) + "Confirm/Card/Button0");
    }
};

void TimeRunsOut(Game& game) { game._lattisView->Game()->timeRemain = 0.05f; }
bool TimedOut(puzzle::LattisGame& lattis) { return lattis.ended == puzzle::EndGame::TimeOut; }
void NoPieceFits(Game& game) { game.EndGameOutOfMove(); }
bool OutOfMoves(puzzle::LattisGame& lattis) { return lattis.CurrentState() == lattis.revive.get(); }

struct EndCase {
    const char* name;
    const char* mode;
    std::function<void(Game&)> end;
    // The end is on its way: the board says why and the dialog is still to come.
    std::function<bool(puzzle::LattisGame&)> ending;
    friend void PrintTo(const EndCase& end, std::ostream* out) { *out << end.name; }
};

class PauseWhileEnding : public PauseAtTheEndTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(PauseWhileEnding, HoldsTheGameOverDialogUntilTheMenuIsClosed) {
    Game* game = PlayMode(GetParam().mode);
    ASSERT_NE(game, nullptr);
    puzzle::LattisGame* lattis = Running();
    GetParam().end(*game);
    ASSERT_TRUE(StepUntil([&] { return GetParam().ending(*lattis); }));
    ASSERT_EQ(Shown<FinishGame>(), nullptr);
    Pause();

    EXPECT_FALSE(StepUntil([this] { return Shown<FinishGame>() != nullptr; })) << "not over the pause menu";
    ASSERT_NE(Shown<MenuInGame>(), nullptr);

    Back();  // resume
    ASSERT_TRUE(WaitGone<MenuInGame>());
    ASSERT_NE(WaitShown<FinishGame>(), nullptr) << "the end goes on";
    Tap(std::string(kDialogs) + "FinishGame/Card/Home");
    ASSERT_NE(WaitShown<Home>(), nullptr);
    EXPECT_TRUE(WaitGone<Game>());
    EXPECT_EQ(Shown<MenuInGame>(), nullptr) << "no pause menu is left over the home screen";
    EXPECT_EQ(Gui().FindGroupBy<MenuInGame>().ShowBuilders().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(PauseAtTheEndTest, PauseWhileEnding,
                         ::testing::Values(EndCase{"TimesUpInLimit", "limit", TimeRunsOut, TimedOut},
                                           EndCase{"TimesUpInFaster", "faster", TimeRunsOut, TimedOut},
                                           EndCase{"OutOfMovesInClassic", "classic", NoPieceFits, OutOfMoves}),
                         [](const auto& info) { return std::string(info.param.name); });

// The game-over dialog's window is made a frame after it is asked for, the first time; a back
// key in between must not open the pause menu under it.
TEST_F(PauseAtTheEndTest, TheBackKeyWhileTheGameOverDialogIsOnItsWayOpensNoPauseMenu) {
    Game* game = PlayMode("limit");
    ASSERT_NE(game, nullptr);
    auto asked = std::make_shared<bool>(false);
    Gui().OnShow.Add([asked](const std::shared_ptr<gui::BaseBuilder>& builder) {
        *asked = *asked || builder->Meta().Name() == "FinishGame";
    });
    TimeRunsOut(*game);
    ASSERT_TRUE(StepUntil([asked] { return *asked; }));
    ASSERT_EQ(Shown<FinishGame>(), nullptr) << "still on its way";
    engine->PressBack();
    ASSERT_NE(WaitShown<FinishGame>(), nullptr);
    Frames(30);
    EXPECT_EQ(Shown<MenuInGame>(), nullptr);
}

// However a pause menu came to outlive its game, its choices no longer reach the game.
TEST_F(PauseAtTheEndTest, AMenuWhoseGameHasGoneHomeLeavesTheGameAlone) {
    Game* game = PlayMode("classic");
    ASSERT_NE(game, nullptr);
    Pause();
    game->OnGotoHome();  // as the game-over dialog's Home does
    ASSERT_NE(WaitShown<Home>(), nullptr);
    ASSERT_TRUE(WaitGone<Game>());
    if (Shown<MenuInGame>()) {
        ChooseHomeInPauseMenu();
        ASSERT_TRUE(WaitGone<MenuInGame>());
    }
    Frames(60);
    EXPECT_NE(Shown<Home>(), nullptr);
    EXPECT_EQ(Gui().FindGroupBy<Home>().ShowBuilders().size(), 1u) << "one home screen, opened once";
}

}  // namespace
}  // namespace blocks::screens
