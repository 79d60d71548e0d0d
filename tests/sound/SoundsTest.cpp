// Effects by name, music changes with their fades, and the two switches.
#include <gtest/gtest.h>

#include "SoundsFixture.h"
#include "log/Log.h"

namespace blocks::sound::testing {
namespace {

TEST_F(SoundsTest, AnEffectPlaysOnlyWithTheSwitchOnAndASourceOfExactlyThatName) {
    struct Case {
        bool effectsOn;
        const char* name;
        bool heard;
    };
    // The rows separate the two conditions: the click is tried with the switch off, and the
    // lowercase "click" with the switch on, where only the exact spelling would be heard.
    const Case cases[] = {
        {true, Sounds::CLICK, true},         {true, Sounds::INSERT_BLOCK, true}, {true, Sounds::REJECT_INSERT, true},
        {true, Sounds::COLLECT_BLOCK, true}, {false, Sounds::CLICK, false},      {true, "click", false},
        {true, "Nope", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.effectsOn ? " on" : " off"));
        Switches(c.effectsOn, true);
        // The recorder keeps its requests from row to row, so they are dropped before each call.
        audio.requests.clear();
        sounds->Play(c.name);
        EXPECT_EQ(audio.Effects(), c.heard ? std::vector<std::string>{c.name} : std::vector<std::string>{});
    }
}

TEST_F(SoundsTest, TheTrackThatPlaysIsNotRestarted) {
    // SettleMusic returns with the track at full volume and the request list empty, so any stop or
    // restart in the next 30 frames would show up. Half a second is also longer than the 0.2 s
    // fade-out.
    SettleMusic(Sounds::BGM_MAIN_MENU);
    sounds->PlayBGM(Sounds::BGM_MAIN_MENU);
    engine.StepFrames(30);
    EXPECT_TRUE(audio.requests.empty());
    EXPECT_TRUE(sounds->bgmSource->IsPlaying());
}

TEST_F(SoundsTest, AnotherTrackFadesOutOverAFifthOfASecondThenTheNewOneFadesIn) {
    SettleMusic(Sounds::BGM_GAME_OVER);
    const float before = sounds->bgmSource->Volume();
    sounds->PlayBGM(Sounds::BGM_MAIN_MENU);
    int frames = 0;
    float last = before;
    // Runs until the back-end is asked to play the new track, counting frames on the way. The
    // limit of 120 frames ends the loop if that request never comes.
    while (audio.Count(Request::Kind::PlayMusic) == 0 && frames < 120) {
        engine.Step();
        ++frames;
        // In the frame that starts the new track, the volume already belongs to its fade-in, so it
        // must not be compared with the old track's. As a result, "last" keeps the final volume of
        // the fade-out.
        if (audio.Count(Request::Kind::PlayMusic) > 0) break;
        EXPECT_LE(sounds->bgmSource->Volume(), last) << "the old track only fades out";
        last = sounds->bgmSource->Volume();
    }
    // 0.2 s at 60 frames a second is 12 frames, so 10 to 14 pass.
    EXPECT_NEAR(frames, 0.2 * 60, 2) << "the fade-out lasts fadeDuration";
    EXPECT_EQ(last, 0) << "down to silence";
    EXPECT_EQ(audio.CurrentMusic(), Sounds::BGM_MAIN_MENU);
    EXPECT_EQ(audio.Count(Request::Kind::StopMusic), 1);
    EXPECT_NEAR(sounds->bgmSource->Volume(), 0, 0.02f) << "the new track starts from silence";

    const auto* entry = sounds->audioAsset.FindAudioSource(Sounds::BGM_MAIN_MENU);
    int rising = 0;
    // Counts the frames until the source reaches the volume listed for the track, giving up after
    // 240 frames, or four seconds.
    while (sounds->bgmSource->Volume() < entry->volume && rising < 240) {
        engine.Step();
        ++rising;
    }
    EXPECT_NEAR(rising, entry->fadeInDuration * 60, 2) << "the fade-in lasts the track's own time";
    // The back-end must have received the final volume too, not just the source object.
    EXPECT_EQ(audio.musicVolume, entry->volume);
}

TEST_F(SoundsTest, AMissingTrackIsLoggedAndTheCurrentOneKeepsPlaying) {
    SettleMusic(Sounds::BGM_MAIN_MENU);
    log::Capture logged;
    sounds->PlayBGM("BGM_Nowhere");
    engine.StepFrames(30);
    EXPECT_TRUE(logged.Contains("BGM_Nowhere"));
    // Not even a stop was requested, so an unknown name is turned down before the current track is
    // touched.
    EXPECT_TRUE(audio.requests.empty());
    EXPECT_EQ(sounds->bgmSource->clip, Sounds::BGM_MAIN_MENU);
    EXPECT_TRUE(sounds->bgmSource->IsPlaying());
}

// Every source name but "SFX" means the music switch.
TEST_F(SoundsTest, SwitchingMusicOffStopsItAndStoresItEveryTime) {
    for (const char* source : {Sounds::BGM, "Music", ""}) {
        SCOPED_TRACE(source);
        // Each pass starts with both switches on and the track settled, which also clears the
        // requests, so the stop counts below belong to this pass alone.
        Switches(true, true);
        SettleMusic(Sounds::BGM_MAIN_MENU);

        sounds->SetEnable(source, false);
        EXPECT_EQ(audio.Count(Request::Kind::StopMusic), 1);
        EXPECT_FALSE(sounds->bgmSource->IsPlaying());
        EXPECT_EQ(StoredText(), R"({"enableBGM":false,"enableSFX":true})");

        const int flushes = store.FlushCount();
        sounds->SetEnable(source, false);
        // The count covers both calls, as nothing was cleared in between: the first call stopped
        // the track and the second added no request.
        EXPECT_EQ(audio.Count(Request::Kind::StopMusic), 1) << "nothing more to stop";
        EXPECT_EQ(store.FlushCount(), flushes + 1) << "but the record is saved again";

        // No track is named here; the source still holds its clip from before the stop and plays
        // that one again.
        sounds->SetEnable(source, true);
        EXPECT_EQ(audio.CurrentMusic(), Sounds::BGM_MAIN_MENU);
        EXPECT_TRUE(Stored().enableBGM);
    }
}

TEST_F(SoundsTest, SwitchingEffectsOffSilencesTheNextEffectAndLeavesTheMusic) {
    SettleMusic(Sounds::BGM_MAIN_MENU);
    sounds->SetEnable(Sounds::SFX, false);
    sounds->Play(Sounds::CLICK);
    // The list has been empty since the music settled, so this covers both the click and any
    // request to stop the music.
    EXPECT_TRUE(audio.requests.empty());
    EXPECT_TRUE(sounds->bgmSource->IsPlaying());
    EXPECT_EQ(StoredText(), R"({"enableBGM":true,"enableSFX":false})");
    EXPECT_FALSE(sounds->GetEnable(Sounds::SFX));
    EXPECT_TRUE(sounds->GetEnable(Sounds::BGM));
}

TEST_F(SoundsTest, WithMusicOffATrackChangeIsSilentAndSwitchingOnPlaysTheLastTrack) {
    Switches(true, false);
    sounds->PlayBGM(Sounds::BGM_GAME_OVER);
    // Two seconds leave time for the whole change to run. The clip and the volume move on as
    // usual; only the request to play is held back.
    engine.StepFrames(120);
    EXPECT_EQ(audio.Count(Request::Kind::PlayMusic), 0);
    EXPECT_EQ(sounds->bgmSource->clip, Sounds::BGM_GAME_OVER);
    const float reached = sounds->bgmSource->Volume();
    EXPECT_EQ(reached, sounds->audioAsset.FindAudioSource(Sounds::BGM_GAME_OVER)->volume);

    sounds->SetEnable(Sounds::BGM, true);
    EXPECT_EQ(audio.CurrentMusic(), Sounds::BGM_GAME_OVER);
    // No frame passes after the switch, so the music comes back at the volume already reached,
    // without another fade-in.
    EXPECT_EQ(audio.musicVolume, reached);
}

}  // namespace
}  // namespace blocks::sound::testing
