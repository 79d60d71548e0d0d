#pragma once
// A tiny synthesiser for the game's effects and music: notes of simple waveforms with an
// attack/release envelope, one after the other.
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

}  // namespace blocks::platform
