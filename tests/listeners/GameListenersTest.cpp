// The score recorder and the game driver in the running game screen.
#include "../boot/AppFixture.h"
#include "board_view/LattisView.h"
#include "listeners/CountdownFormat.h"
#include "listeners/ScoreRecorder.h"
#include "listeners/SinglePlayer.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Text.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "platform/ui/CanvasGroup.h"

#include <fstream>

#include "data/json/Json.h"

namespace blocks::listeners {
namespace {

using screens::Game;

// Plays on the real game screen, reached from home by a tap, and compares what the listeners show
// with what has been stored.
class GameListenersTest : public boot::testing::AppTest {
protected:
    Game* OpenMode(const std::string& mode) {
        ReturningPlayer();
        Start();
        EXPECT_NE(WaitShown<screens::Home>(), nullptr);
        Tap("GUI/GroupScene/Home/Modes/Mode_" + mode);
        Game* game = WaitShown<Game>();
        auto playing = [game] {
            // Copes with a missing screen: the wait then fails as an expectation, and the null
            // returned lets the caller's ASSERT stop the test.
            auto* lattis = game ? game->_lattisView->Game() : nullptr;
            return lattis && lattis->CurrentState() == lattis->playing.get();
        };
        EXPECT_TRUE(StepUntil(playing));
        return game;
    }
    int StoredBest(const std::string& mode) {
        // No stored record counts as a best score of 0.
        auto blocks = StoredBlocks();
        return blocks ? blocks->HightScore(mode) : 0;
    }
};

TEST_F(GameListenersTest, ASecondScoreWithinTheCountUpCompletesTheFirstAtOnceThenCountsOn) {
    Game* game = OpenMode("classic");
    ASSERT_NE(game, nullptr);
    ScoreRecorder& recorder = *game->scoreRecorder;
    auto& text = *game->Owner().Find("Score")->GetComponent<platform::Text>();

    recorder.IncrementScore(10);
    // Too few frames for the first count-up to finish, so the second score meets it midway.
    Frames(2);
    recorder.IncrementScore(5);
    EXPECT_EQ(text.text, "10") << "the first count-up jumps to its end";
    EXPECT_EQ(StoredBest("classic"), 10) << "and its best-score check has run";
    EXPECT_EQ(game->_lattisView->Game()->score, 15) << "the game has the score at once";
    // Time for the second count-up to run from 10 to 15; the best score is stored when it ends.
    Frames(15);
    EXPECT_EQ(text.text, "15");
    EXPECT_EQ(StoredBest("classic"), 15);
}

TEST_F(GameListenersTest, NothingCountsWhileScoringIsOff) {
    Game* game = OpenMode("classic");
    ASSERT_NE(game, nullptr);
    game->_lattisView->allowCountingScore = false;
    // The points are dropped and not put off: 20 frames later neither the score nor the stored
    // best has moved.
    game->scoreRecorder->IncrementScore(30);
    Frames(20);
    EXPECT_EQ(game->scoreRecorder->GetScore(), 0);
    EXPECT_EQ(StoredBest("classic"), 0);
}

TEST_F(GameListenersTest, UntimedModeHidesTheCountdownAndRunsNoDisplay) {
    Game* game = OpenMode("classic");
    ASSERT_NE(game, nullptr);
    EXPECT_FALSE(game->singlePlayer->_timer->ActiveSelf());
    // Hiding the timer is not enough, as the routine that updates it must not run either.
    EXPECT_FALSE(game->singlePlayer->IsCountdownRunning());
}

TEST_F(GameListenersTest, TimedModeShowsTheTimeLeftAsTextAndBar) {
    Game* game = OpenMode("limit");
    ASSERT_NE(game, nullptr);
    SinglePlayer& driver = *game->singlePlayer;
    EXPECT_TRUE(driver._timer->ActiveSelf());
    EXPECT_TRUE(driver.IsCountdownRunning());
    Frames(2);
    auto& lattis = *game->_lattisView->Game();
    // Compared through the same formatter with the game's own clock, so the check holds however
    // much time has passed.
    EXPECT_EQ(driver._txtTimeRemain->text, FormatTimeRemain(lattis.timeRemain));
    // The bar shows the fraction left of 180 seconds, so 90 seconds would be 0.5. The tolerance of
    // 0.01 allows for 1.8 seconds.
    EXPECT_NEAR(driver._sliderTime->Value(), lattis.timeRemain / 180.0f, 0.01f);
}

TEST_F(GameListenersTest, TheCountdownStandsStillWhileThePauseMenuIsOpen) {
    Game* game = OpenMode("faster");
    ASSERT_NE(game, nullptr);
    game->OnClickMenu();
    ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    auto& lattis = *game->_lattisView->Game();
    // Copied once the menu is up, because the clock may still run while the test waits for it.
    const float held = lattis.timeRemain;
    Frames(90);
    // Compared exactly, since not even one frame may take time off.
    EXPECT_EQ(lattis.timeRemain, held);
    EXPECT_EQ(game->borderMode->alpha, 0.0f) << "a square board has no ring decoration";
}

// Each game is reported once when it starts and once when it ends, whichever way it ends.
TEST_F(GameListenersTest, EveryGameIsTrackedFromItsStartToOneEnd) {
    Game* game = OpenMode("classic");
    ASSERT_NE(game, nullptr);
    // Ends the first game with the reason renew_game and starts the second, which leaving for home
    // then ends.
    game->Reset();
    auto playingAgain = [game] {
        // Fetched anew at each step, as it can be null while the new game is being set up.
        auto* lattis = game->_lattisView->Game();
        return lattis && lattis->CurrentState() == lattis->playing.get();
    };
    ASSERT_TRUE(StepUntil(playingAgain));
    game->OnGotoHome();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);

    std::vector<std::string> games;
    std::ifstream events(folder / "analytics.jsonl");
    // Each line is one JSON event in the order written, so the list proves that starts and ends
    // alternate as well as how many there were. Other events are passed over.
    for (std::string line; std::getline(events, line);) {
        auto event = json::ParseUntrusted(line);
        std::string name = event.value("event", "");
        if (name == "new_game") games.push_back("new " + event["parameters"].value("id", ""));
        if (name == "end_game") games.push_back("end " + event["parameters"].value("reason", ""));
    }
    EXPECT_EQ(games, (std::vector<std::string>{"new classic", "end renew_game", "new classic", "end goto_home"}));
    auto stored = StoredValue("Fundamental_Ads_UserAds");
    // Two starts and two ends, whichever way the games ended.
    EXPECT_NE(stored.find("\"newgameCount\":2"), std::string::npos) << stored;
    EXPECT_NE(stored.find("\"endgameCount\":2"), std::string::npos) << stored;
}

}  // namespace
}  // namespace blocks::listeners
