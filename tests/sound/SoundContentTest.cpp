// The game's own clips as rendered: audible, of the right length, never clipping, and the
// music loops without a jump at the seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/audio/Synth.h"
#include "sound/SoundContent.h"

namespace blocks::sound {
namespace {

// The largest jump between neighbouring samples, and the one from the last sample to the first.
struct Steps {
    int inside = 0;
    int seam = 0;
};
// The clip needs at least one sample, because front and back are read without a check. Samples 0,
// 5, 3 give an inside step of 5 and a seam of 3; a single sample gives 0 for both.
Steps StepsOf(const platform::SoundClip& clip) {
    Steps steps;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) {
        steps.inside = std::max(steps.inside, std::abs(clip.samples[i] - clip.samples[i - 1]));
    }
    steps.seam = std::abs(clip.samples.front() - clip.samples.back());
    return steps;
}

TEST(SoundContentTest, EveryClipIsAudibleWithinItsLengthAndPeaksUnderMinusOneDbfs) {
    const auto clips = GameClips();
    ASSERT_EQ(clips.size(), 7u);
    for (const GameClip& game : clips) {
        SCOPED_TRACE(game.name);
        platform::SoundClip clip = RenderClip(game);
        // The peak has to land above -6 and at or below -1 dBFS, roughly 0.50 to 0.89 of full
        // scale.
        const float peak = platform::PeakDbfs(clip);
        EXPECT_LE(peak, -1.0f);
        EXPECT_GT(peak, -6.0f) << "loud enough to be heard";
        if (game.use == platform::ClipUse::Effect) {
            EXPECT_GE(clip.Seconds(), 0.03f);
            EXPECT_LE(clip.Seconds(), 1.0f) << "an effect is short";
            EXPECT_EQ(clip.samples.front(), 0) << "it starts from silence";
            EXPECT_LE(std::abs(clip.samples.back()), 64) << "and ends in silence";
        } else {
            EXPECT_GE(clip.Seconds(), 30.0f) << "a track is a long loop";
            Steps steps = StepsOf(clip);
            EXPECT_LE(steps.seam, steps.inside) << "the loop's seam jumps no more than any step inside";
        }
    }
}

TEST(SoundContentTest, ASilentScoreStaysSilentAndVoicesStopAtTheEndUnlessLooped) {
    // Silence has no finite level in decibels, so a score without voices must measure as infinite.
    EXPECT_TRUE(std::isinf(platform::PeakDbfs(platform::Render({0.1f, false, {}}, -2, 8000))));
    // The two times add up to 0.18 s in a clip of 0.1 s, so 0.08 s of the voice runs over the end.
    // At 8000 samples a second that is 640 samples, and sample 100, checked below, lies within
    // them once they wrap round.
    platform::Voice late{0.08f, 0.1f, 440, 0, platform::Waveform::Sine, 0.5f, 0, 0, 0};
    platform::SoundClip cut = platform::Render({0.1f, false, {late}}, -2, 8000);
    platform::SoundClip wrapped = platform::Render({0.1f, true, {late}}, -2, 8000);
    // 0.1 s at 8000 samples a second is 800; looping folds the tail back and does not lengthen the
    // clip.
    ASSERT_EQ(cut.samples.size(), 800u);
    ASSERT_EQ(wrapped.samples.size(), 800u);
    EXPECT_EQ(cut.samples[100], 0) << "nothing rings before the voice starts";
    EXPECT_NE(wrapped.samples[100], 0) << "a loop carries the voice's tail onto its start";
}

}  // namespace
}  // namespace blocks::sound
