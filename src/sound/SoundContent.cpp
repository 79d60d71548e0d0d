#include "sound/SoundContent.h"

#include <cmath>
#include <cstdint>

#include "sound/Sounds.h"

namespace blocks::sound {

namespace {

using platform::Score;
using platform::Voice;
using platform::Waveform;

constexpr int kEffectRate = 44100;
constexpr int kMusicRate = 22050;  // soft pads and bells need no more, and it halves the memory

float Pitch(int midiNote) { return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12.0f); }

// --- effects ---

// A tiny tick: a high, very short sine dropping a little.
Score Click() {
    Score score{0.05f, false, {}};
    score.voices.push_back({0, 0.05f, 1900, 1500, Waveform::Sine, 0.8f, 0.001f, 0.010f, 0.01f});
    score.voices.push_back({0, 0.03f, 3800, 3000, Waveform::Sine, 0.2f, 0.001f, 0.005f, 0.01f});
    return score;
}

// A soft wooden tock: a mid sine falling a fourth, with a quick inharmonic overtone.
Score InsertBlock() {
    Score score{0.16f, false, {}};
    score.voices.push_back({0, 0.16f, 640, 460, Waveform::Sine, 0.8f, 0.002f, 0.035f, 0.03f});
    score.voices.push_back({0, 0.06f, 1730, 1500, Waveform::Sine, 0.18f, 0.001f, 0.012f, 0.02f});
    return score;
}

// A low, muted thud: a low sine sagging down, no bright edge.
Score RejectInsert() {
    Score score{0.26f, false, {}};
    score.voices.push_back({0, 0.26f, 170, 105, Waveform::Sine, 0.9f, 0.004f, 0.07f, 0.05f});
    score.voices.push_back({0, 0.10f, 340, 210, Waveform::Sine, 0.15f, 0.003f, 0.03f, 0.03f});
    return score;
}

// A bell-like note: a sine with two quieter partials that die sooner.
void Bell(Score& score, float start, float frequency, float volume, float decay, float seconds) {
    score.voices.push_back({start, seconds, frequency, 0, Waveform::Sine, volume, 0.004f, decay, 0.2f});
    score.voices.push_back({start, seconds * 0.6f, frequency * 2, 0, Waveform::Sine, volume * 0.3f, 0.003f, decay * 0.45f, 0.1f});
    score.voices.push_back({start, seconds * 0.4f, frequency * 3, 0, Waveform::Sine, volume * 0.1f, 0.002f, decay * 0.25f, 0.08f});
}

// A bright rising chime: a major arpeggio up to the octave.
Score CollectBlock() {
    Score score{0.95f, false, {}};
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    float start = 0;
    for (int note : notes) {
        Bell(score, start, Pitch(note), 0.3f, 0.22f, 0.95f - start);
        start += 0.065f;
    }
    return score;
}

// A short rising jingle for a new best: a quick major run up to a held high note over a
// soft fifth.
Score NewBest() {
    constexpr float kLength = 0.98f;
    Score score{kLength, false, {}};
    const int run[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    float start = 0;
    for (int note : run) {
        Bell(score, start, Pitch(note), 0.26f, 0.14f, 0.35f);
        start += 0.08f;
    }
    Bell(score, start, Pitch(96), 0.3f, 0.35f, kLength - start);  // C7, held
    score.voices.push_back({start, kLength - start, Pitch(72), 0, Waveform::Sine, 0.12f, 0.02f, 0.4f, 0.25f});
    score.voices.push_back({start, kLength - start, Pitch(79), 0, Waveform::Sine, 0.08f, 0.02f, 0.4f, 0.25f});
    return score;
}

// --- music ---

// A fixed sequence, so the tracks are the same at every start.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : _state(seed) {}
    int Roll(int sides) {
        _state = _state * 1664525u + 1013904223u;
        return static_cast<int>((_state >> 16) % static_cast<std::uint32_t>(sides));
    }

private:
    std::uint32_t _state;
};

struct Chord {
    int root;              // the bass note
    std::vector<int> pad;  // the sustained notes
};

struct TrackPlan {
    float beat;            // seconds
    int beatsPerChord;
    std::vector<Chord> chords;
    std::vector<int> melodyNotes;  // the notes the bells choose from
    int melodyEvery;       // a bell may sound every this many beats
    int restOneIn;         // and stays silent one time in this many
    std::uint32_t seed;
};

void Pad(Score& score, float start, float length, int note) {
    const float frequency = Pitch(note);
    const float attack = std::min(1.2f, length * 0.3f);
    const float release = 1.6f;
    // Two slightly detuned sines: a slow, warm beating instead of a flat tone.
    score.voices.push_back({start, length + attack, frequency, 0, Waveform::Sine, 0.08f, attack, 0, release});
    score.voices.push_back({start, length + attack, frequency * 1.003f, 0, Waveform::Sine, 0.05f, attack, 0, release});
}

Score Track(const TrackPlan& plan) {
    const float chordLength = plan.beat * static_cast<float>(plan.beatsPerChord);
    Score score{chordLength * static_cast<float>(plan.chords.size()), true, {}};
    Dice dice(plan.seed);
    float start = 0;
    for (const Chord& chord : plan.chords) {
        for (int note : chord.pad) Pad(score, start, chordLength, note);
        const float bassLength = chordLength / 2;
        score.voices.push_back({start, bassLength, Pitch(chord.root), 0, Waveform::Sine, 0.2f, 0.03f, 1.4f, 0.3f});
        score.voices.push_back({start + bassLength, bassLength, Pitch(chord.root), 0, Waveform::Sine, 0.13f, 0.03f, 1.4f, 0.3f});
        for (int beat = 0; beat < plan.beatsPerChord; beat += plan.melodyEvery) {
            if (dice.Roll(plan.restOneIn) == 0) continue;
            int note = plan.melodyNotes[static_cast<std::size_t>(dice.Roll(static_cast<int>(plan.melodyNotes.size())))];
            Bell(score, start + plan.beat * static_cast<float>(beat), Pitch(note), 0.11f, 0.5f, 1.8f);
        }
        start += chordLength;
    }
    return score;
}

// C major, I vi IV V twice at a walking pace: 32 seconds.
Score MainMenu() {
    const std::vector<Chord> progression = {
        {36, {60, 64, 67, 71}}, {45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}}, {43, {55, 59, 62, 64}}};
    TrackPlan plan{0.5f, 8, {}, {72, 74, 76, 79, 81, 84}, 1, 3, 7};
    plan.chords = progression;
    plan.chords.insert(plan.chords.end(), progression.begin(), progression.end());
    return Track(plan);
}

// A minor, slower and sparser, leaning back to the start: 36 seconds.
Score GameOver() {
    TrackPlan plan{0.75f, 8, {}, {69, 72, 74, 76, 79}, 2, 3, 19};
    plan.chords = {{45, {57, 60, 64, 67}}, {41, {57, 60, 64, 65}}, {36, {55, 60, 64, 67}},
                   {43, {55, 59, 62, 67}}, {38, {57, 60, 62, 65}}, {40, {56, 59, 64, 69}}};
    return Track(plan);
}

}  // namespace

std::vector<GameClip> GameClips() {
    using platform::ClipUse;
    return {
        {Sounds::CLICK, ClipUse::Effect, Click(), kEffectRate},
        {Sounds::INSERT_BLOCK, ClipUse::Effect, InsertBlock(), kEffectRate},
        {Sounds::REJECT_INSERT, ClipUse::Effect, RejectInsert(), kEffectRate},
        {Sounds::COLLECT_BLOCK, ClipUse::Effect, CollectBlock(), kEffectRate},
        {Sounds::NEW_BEST, ClipUse::Effect, NewBest(), kEffectRate},
        {Sounds::BGM_MAIN_MENU, ClipUse::Music, MainMenu(), kMusicRate},
        {Sounds::BGM_GAME_OVER, ClipUse::Music, GameOver(), kMusicRate},
    };
}

platform::SoundClip RenderClip(const GameClip& clip) { return platform::Render(clip.score, kClipPeakDbfs, clip.sampleRate); }

platform::ScoreRenderer ClipRenderer(const GameClip& clip) {
    return platform::ScoreRenderer(clip.score, kClipPeakDbfs, clip.sampleRate);
}

}  // namespace blocks::sound
