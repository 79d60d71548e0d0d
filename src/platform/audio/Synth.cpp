#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace blocks::platform {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Wave(Waveform waveform, float phase, std::uint32_t& noise) {
    switch (waveform) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
        case Waveform::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
        case Waveform::Noise:
            noise = noise * 1664525u + 1013904223u;  // fixed sequence: the same clip every time
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
    }
    return 0;
}

float Envelope(const Note& note, float t) {
    float gain = 1;
    if (note.attack > 0 && t < note.attack) gain = t / note.attack;
    float untilEnd = note.seconds - t;
    if (note.release > 0 && untilEnd < note.release) gain = std::min(gain, std::max(0.0f, untilEnd / note.release));
    return gain;
}

}  // namespace

SoundClip Synthesize(const std::vector<Note>& notes, int sampleRate) {
    SoundClip clip;
    clip.sampleRate = sampleRate;
    std::uint32_t noise = 22222;
    for (const auto& note : notes) {
        auto count = static_cast<std::size_t>(std::max(0.0f, note.seconds) * sampleRate);
        float phase = 0;
        float end = note.endFrequency > 0 ? note.endFrequency : note.frequency;
        for (std::size_t i = 0; i < count; ++i) {
            float t = static_cast<float>(i) / sampleRate;
            float frequency = note.frequency + (end - note.frequency) * (t / note.seconds);
            float value = Wave(note.waveform, phase, noise) * Envelope(note, t) * std::clamp(note.volume, 0.0f, 1.0f);
            clip.samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
            phase += frequency / sampleRate;
            phase -= std::floor(phase);
        }
    }
    return clip;
}

}  // namespace blocks::platform
