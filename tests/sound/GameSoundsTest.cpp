// What the whole game plays, in-process on a recording back-end: the menu music from the start,
// a click on every button, the move sounds, the game-over music while its dialog shows and the
// menu music once it has gone.
#include <gtest/gtest.h>

#include <algorithm>

#include "../boot/AppFixture.h"
#include "board_view/AutoPlayer.h"
#include "board_view/BlockView.h"
#include "board_view/LattisView.h"
#include "platform/ui/Controls.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"
#include "sound/SoundContent.h"
#include "sound/Sounds.h"

namespace blocks::sound {
namespace {

using screens::Game;

// Puts a recording back-end in place of real sound and offers questions about what was heard. The
// tests drive the app through taps and stepped frames and then read the recorder.
class GameSoundsTest : public boot::testing::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        NewAudio();
    }
    // Replaces the recorder, and with it everything recorded so far. The clips are added by name
    // and use with empty contents, since the tests only look at what was asked for.
    void NewAudio() {
        audio = std::make_unique<platform::RecordingAudio>();
        for (const GameClip& clip : GameClips()) audio->AddClip(clip.name, {}, clip.use);
    }
    // Reads the switch from the scene, so it tells what the player sees and not what is stored. A
    // missing switch fails the test and counts as off.
    bool SwitchOn(const std::string& path) {
        platform::SceneObject* track = Find(path + "/Track");
        auto* toggle = track ? track->GetComponent<platform::Toggle>() : nullptr;
        EXPECT_NE(toggle, nullptr) << path;
        return toggle && toggle->IsOn();
    }
    // Counts from the creation of the recorder, not from the previous call, so expected numbers
    // add up over a test.
    std::size_t Heard(const std::string& effect) const {
        auto effects = audio->Effects();
        return static_cast<std::size_t>(std::count(effects.begin(), effects.end(), effect));
    }
    bool Playing(const std::string& track) const { return audio->CurrentMusic() == track; }
    // False while no game is running and while the running one is in any other state, so it can be
    // polled right after the screen shows.
    bool InPlay() {
        auto* game = Running();
        return game && game->CurrentState() == game->playing.get();
    }
    // Lifts the first waiting piece a little and lets it go over no cell of the board.
    void DropOffTheBoard() {
        // The first slot is dereferenced unchecked, so call this only once the pieces have been
        // dealt.
        auto& piece = *Shown<Game>()->_lattisView->nextBlocks[0];
        platform::Vec2 finger = board_view::ScreenPointOf(engine->MainCamera(), piece.Owner());
        engine->PointerDown(finger);
        engine->Step();
        // Moves 60 to the right in ten small steps with a frame after each, so the engine sees a
        // drag and not one jump.
        for (int step = 0; step < 10; ++step) {
            finger.x += 6;
            engine->PointerMove(finger);
            engine->Step();
        }
        engine->PointerUp(finger);
        // Leaves time for the release to be handled and its sound to be asked for before the
        // caller counts.
        Frames(30);
    }
};

TEST_F(GameSoundsTest, MenuMusicClicksMovesAndTheGameOverMusicWhileItsDialogShows) {
    ReturningPlayer();
    // Has to come before the start, which reads the stored switches.
    StoreBeforeStart("Fundamental_Sounds_UserSound", R"({"enableSFX": true, "enableBGM": true})");
    demoAds = "rewarded:never";  // a game over goes straight to its dialog
    Start();
    ASSERT_TRUE(StepUntil([this] { return Playing(Sounds::BGM_MAIN_MENU); })) << "the menu music once data is loaded";
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);

    Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    EXPECT_EQ(Heard(Sounds::CLICK), 1u);
    ASSERT_NE(WaitShown<Game>(), nullptr);
    // The screen shows before the game accepts a move, so the state is waited for as well.
    ASSERT_TRUE(StepUntil([this] { return InPlay(); }));
    Frames(20);  // the pieces' appear animation

    DropOffTheBoard();
    EXPECT_EQ(Heard(Sounds::REJECT_INSERT), 1u);
    // The rejected piece must not also have sounded as a placement.
    EXPECT_EQ(Heard(Sounds::INSERT_BLOCK) + Heard(Sounds::COLLECT_BLOCK), 0u);

    scene->AddAutoPlayer();
    // A move is heard either as an insert or as a collect, so the sum of the two counts the moves.
    auto threeMoves = [this] { return Heard(Sounds::INSERT_BLOCK) + Heard(Sounds::COLLECT_BLOCK) >= 3; };
    ASSERT_TRUE(StepUntil(threeMoves)) << "every placement sounds once";

    Shown<Game>()->EndGameOutOfMove();
    // Here and for the menu music below, a higher limit is given because a whole sequence has to
    // run before the condition holds.
    ASSERT_TRUE(StepUntil([this] { return Shown<screens::FinishGame>() != nullptr; }, 3000));
    ASSERT_TRUE(StepUntil([this] { return Playing(Sounds::BGM_GAME_OVER); })) << "the game-over music with its dialog";
    ASSERT_TRUE(StepUntil([this] { return Playing(Sounds::BGM_MAIN_MENU); }, 3000))
        << "the menu music again once the dialog has gone (the built-in player plays again)";
    // One click was the mode button at the start; the second must come from the dialog.
    EXPECT_GE(Heard(Sounds::CLICK), 2u) << "the dialog's button clicked";
}

TEST_F(GameSoundsTest, WithBothSwitchesOffNothingSoundsAndNoMusicStarts) {
    ReturningPlayer();
    StoreBeforeStart("Fundamental_Sounds_UserSound", R"({"enableSFX": false, "enableBGM": false})");
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    ASSERT_NE(WaitShown<Game>(), nullptr);
    scene->AddAutoPlayer();
    // A score above zero shows that a piece was placed, so the silence checked below is not for
    // want of moves.
    auto moved = [this] { return Running() && Running()->score > 0; };
    ASSERT_TRUE(StepUntil(moved));
    EXPECT_TRUE(audio->Effects().empty());
    // This looks at the requests and not at the current track, so music that was started and
    // stopped again would be found too.
    EXPECT_EQ(audio->Count(platform::RecordingAudio::Request::Kind::PlayMusic), 0u);
}

// The effects and music switches of both menus act at once, are stored at once and show the
// stored choice after a restart.
TEST_F(GameSoundsTest, TheMenusSwitchesActAtOnceAndHoldAfterARestart) {
    ReturningPlayer();
    StoreBeforeStart("Fundamental_Sounds_UserSound", R"({"enableSFX": true, "enableBGM": true})");
    Start();
    ASSERT_TRUE(StepUntil([this] { return Playing(Sounds::BGM_MAIN_MENU); }));
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Settings");
    ASSERT_NE(WaitShown<screens::MenuInHome>(), nullptr);
    const std::string home = "GUI/GroupDialog/MenuInHome/Card/Switches/";
    ASSERT_TRUE(SwitchOn(home + "Music") && SwitchOn(home + "Sound")) << "they show the stored switches";

    Tap(home + "Music/Track");
    EXPECT_EQ(audio->CurrentMusic(), "") << "the music stops at once";
    Tap(home + "Sound/Track");
    // Both switches are checked in one value: the music tap must have been stored and then kept
    // when the sound tap was stored.
    EXPECT_EQ(StoredValue("Fundamental_Sounds_UserSound"), R"({"enableBGM":false,"enableSFX":false})");
    // The taps made while effects were on have left clicks behind, so the count is compared with
    // this one and not with zero.
    const std::size_t effects = audio->Effects().size();
    Tap("GUI/GroupDialog/MenuInHome/Card/Close");
    EXPECT_EQ(audio->Effects().size(), effects) << "no click with effects off";

    // The new recorder has to be in place before the second start, so that its counts hold nothing
    // from the first run.
    Stop();
    NewAudio();
    Start();
    ASSERT_NE(WaitShown<screens::Home>(), nullptr);
    Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    ASSERT_NE(WaitShown<Game>(), nullptr);
    ASSERT_TRUE(StepUntil([this] { return InPlay(); }));
    Tap("GUI/GroupScene/Game/Pause");
    ASSERT_NE(WaitShown<screens::MenuInGame>(), nullptr);
    const std::string pause = "GUI/GroupDialog/MenuInGame/Card/Switches/";
    EXPECT_FALSE(SwitchOn(pause + "Music"));
    EXPECT_FALSE(SwitchOn(pause + "Sound"));
    // Checked before the switch is touched: neither the start nor entering the game may have asked
    // for music.
    EXPECT_EQ(audio->Count(platform::RecordingAudio::Request::Kind::PlayMusic), 0u);

    Tap(pause + "Music/Track");
    EXPECT_TRUE(Playing(Sounds::BGM_MAIN_MENU)) << "on again, the music plays the track set last";
    Tap(pause + "Sound/Track");
    // The second menu writes the same stored value as the first, so a change in either shows in
    // both.
    EXPECT_EQ(StoredValue("Fundamental_Sounds_UserSound"), R"({"enableBGM":true,"enableSFX":true})");
    // The taps on the mode, the pause button and the music switch came while effects were off and
    // made no sound.
    EXPECT_EQ(Heard(Sounds::CLICK), 1u) << "only the switch that turned effects on clicked";
    Tap("GUI/GroupDialog/MenuInGame/Card/Resume");
    EXPECT_EQ(Heard(Sounds::CLICK), 2u);
}

}  // namespace
}  // namespace blocks::sound
