/*
 * Checks sound from the samples up: notes are turned into PCM, PCM into a WAV image, and clips are
 * played through the mixer. The first two parts are pure computation, while the mixer part opens
 * SDL audio and shuts SDL down again itself.
 */
#include <gtest/gtest.h>

#include <cstring>

#include <SDL.h>

#include "platform/audio/MixerAudio.h"
#include "platform/audio/Synth.h"

namespace blocks::platform {
namespace {

TEST(SynthTest, NotesFollowEachOtherAtTheirLengths) {
    // Lengths are seconds times the rate: 0.1 x 8000 = 800 samples, then 0.05 x 8000 = 400
    // appended after them.
    SoundClip clip = Synthesize({{440, 0, 0.1f}, {880, 440, 0.05f, Waveform::Square}}, 8000);
    EXPECT_EQ(clip.samples.size(), 800u + 400u);
    EXPECT_EQ(clip.samples.front(), 0);  // the attack starts from silence
    auto loudest = *std::max_element(clip.samples.begin(), clip.samples.end());
    EXPECT_GT(loudest, 10000);
    EXPECT_LE(loudest, 32767 / 2 + 1);  // volume 0.5
}

TEST(SynthTest, WavHeaderDescribesTheClip) {
    SoundClip clip{{1, -1, 2}, 22050};
    auto wav = EncodeWav(clip);
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVE", 4), 0);
    // The sample rate starts at byte 24, low byte first; 22050 fits in 16 bits, so two bytes are
    // enough to compare.
    EXPECT_EQ(wav[24] | (wav[25] << 8), 22050);
    EXPECT_EQ(wav[44], 1);
    EXPECT_EQ(wav[46], 0xFF);  // -1, little-endian
}

TEST(MixerAudioTest, PlaysSynthesisedClipsOnTheDummyDevice) {
    // The hint must be set before the device is opened, because SDL picks its audio driver at that
    // point.
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    auto audio = MixerAudio::Open();
    ASSERT_NE(audio, nullptr);
    audio->AddClip("Click", Synthesize({{660, 0, 0.05f}}), ClipUse::Effect);
    audio->AddClip("Tune", Synthesize({{330, 0, 0.5f}}), ClipUse::Music);
    EXPECT_TRUE(audio->HasClip("Click"));
    EXPECT_TRUE(audio->IsAudible());
    audio->PlayEffect("Click");
    audio->PlayEffect("Nope");
    audio->PlayEffect("Tune");  // a music clip is not an effect: logged, nothing plays
    audio->PlayMusic("Tune", 0.5f);
    EXPECT_EQ(audio->CurrentMusic(), "Tune");
    audio->StopMusic(0.2f);
    EXPECT_EQ(audio->CurrentMusic(), "");
    audio.reset();
    SDL_Quit();
}

}  // namespace
}  // namespace blocks::platform
