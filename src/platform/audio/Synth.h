#pragma once
// A tiny synthesiser for the game's effects and music. `Synthesize` plays notes one after the
// other; `Render` mixes voices placed in time (effects, chords, melodies) into one clip, and
// for a loop wraps what rings past the end onto the beginning, so the seam does not click.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"

namespace blocks::platform {

enum class Waveform { Sine, Square, Triangle, Noise };

struct Note {
    float frequency = 440;     // Hz at the start
    float endFrequency = 0;    // Hz at the end (0: same as the start), glides linearly
    float seconds = 0.1f;
    Waveform waveform = Waveform::Sine;
    float volume = 0.5f;       // 0..1
    float attack = 0.005f;     // seconds
    float release = 0.03f;     // seconds
};

SoundClip Synthesize(const std::vector<Note>& notes, int sampleRate = 44100);

// One sounding voice: a sine or another waveform with an attack, an exponential decay and a
// release at its end.
struct Voice {
    float start = 0;          // seconds from the clip's start
    float seconds = 0.1f;     // how long it sounds, release included
    float frequency = 440;    // Hz at the start
    float endFrequency = 0;   // Hz at the end (0: same), glides exponentially
    Waveform waveform = Waveform::Sine;
    float volume = 0.5f;      // peak gain before the clip is normalised
    float attack = 0.005f;    // seconds of rise from silence
    float decay = 0;          // seconds for the level to fall to 1/e after the attack; 0 holds
    float release = 0.02f;    // seconds of fall to silence at the end
};

struct Score {
    float seconds = 1;  // the clip's length
    bool loop = false;  // wrap voices that ring past the end onto the start
    std::vector<Voice> voices;
};

// Mixes the voices and scales the result so that its loudest sample peaks at `peakDbfs`
// (a silent score stays silent).
SoundClip Render(const Score& score, float peakDbfs, int sampleRate = 44100);

// The same rendering in short steps (a few voices, or a stretch of samples, each), for work
// done in slices between frames.
class ScoreRenderer {
public:
    ScoreRenderer(Score score, float peakDbfs, int sampleRate = 44100);
    // One step; false once the clip is done.
    bool Step();
    SoundClip TakeClip() { return std::move(_clip); }

private:
    enum class Stage { Mixing, Measuring, Converting, Done };

    Score _score;
    float _peakDbfs;
    std::vector<float> _mix;
    Stage _stage = Stage::Mixing;
    std::size_t _next = 0;  // the next voice or sample of the stage
    float _loudest = 0;
    float _gain = 0;
    SoundClip _clip;
};

// The loudest sample relative to full scale, in dB; minus infinity for silence.
float PeakDbfs(const SoundClip& clip);

}  // namespace blocks::platform
