/*
 * Turns notes and voices into 16-bit mono clips along two separate paths. Synthesize writes
 * samples straight out, one note after another. ScoreRenderer adds voices into a float buffer,
 * finds its loudest value, then scales to the asked peak while converting. Its Step has to run
 * until it returns false before TakeClip gives a whole clip, which Render does in one go. Both
 * paths use Wave with a phase counted in cycles, kept from 0 up to 1.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace blocks::platform {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float Wave(Waveform waveform, float phase, std::uint32_t& noise) {
    switch (waveform) {
        case Waveform::Sine: return std::sin(kTwoPi * phase);
        case Waveform::Square: return phase < 0.5f ? 1.0f : -1.0f;
        // Starts at its top: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
        case Waveform::Triangle: return 4 * std::abs(phase - 0.5f) - 1;
        case Waveform::Noise:
            noise = noise * 1664525u + 1013904223u;  // fixed sequence: the same clip every time
            // The top 24 bits divided by 2^23 span 0 to just under 2, so the result lies from -1
            // up to 1.
            return static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1;
    }
    return 0;
}

float Envelope(const Note& note, float t) {
    float gain = 1;
    if (note.attack > 0 && t < note.attack) gain = t / note.attack;
    float untilEnd = note.seconds - t;
    // In a note too short for both ramps they overlap, and the lower gain wins.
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
            // Dividing by the length is safe from zero here, because a note of no length has a
            // count of 0 and never enters the loop.
            float frequency = note.frequency + (end - note.frequency) * (t / note.seconds);
            float value = Wave(note.waveform, phase, noise) * Envelope(note, t) * std::clamp(note.volume, 0.0f, 1.0f);
            clip.samples.push_back(static_cast<std::int16_t>(std::lround(value * 32767)));
            phase += frequency / sampleRate;
            // Keeps only the fraction of a cycle; the square and triangle formulas hold for a
            // single cycle.
            phase -= std::floor(phase);
        }
    }
    return clip;
}

}  // namespace blocks::platform

namespace blocks::platform {

namespace {

// A sine table with linear interpolation: music renders millions of samples at start-up.
class SineTable {
public:
    SineTable() {
        // One entry more than kSize, so a phase just under 1 (index 4095) still has a right-hand
        // neighbour to interpolate towards.
        for (int i = 0; i <= kSize; ++i) _values[i] = std::sin(kTwoPi * static_cast<float>(i) / kSize);
    }
    float operator()(float phase) const {
        float at = phase * kSize;
        int index = static_cast<int>(at);
        float fraction = at - static_cast<float>(index);
        return _values[index] + (_values[index + 1] - _values[index]) * fraction;
    }

private:
    static constexpr int kSize = 4096;
    float _values[kSize + 1];
};

void AddVoice(const Voice& voice, std::vector<float>& mix, bool loop, int sampleRate) {
    static const SineTable sine;
    const auto total = static_cast<long>(mix.size());
    const auto first = static_cast<long>(std::lround(voice.start * sampleRate));
    const auto count = static_cast<long>(std::max(0.0f, voice.seconds) * sampleRate);
    const auto attack = static_cast<long>(std::max(0.0f, voice.attack) * sampleRate);
    const auto release = static_cast<long>(std::max(0.0f, voice.release) * sampleRate);
    const float end = voice.endFrequency > 0 ? voice.endFrequency : voice.frequency;
    // Per-sample factors: an exponential glide (the same interval every second) and decay.
    const double glide = count > 0 ? std::exp(std::log(static_cast<double>(end) / voice.frequency) / count) : 1;
    // Multiplying by this once per sample brings the level to 1/e after voice.decay * sampleRate
    // samples.
    const float decay = voice.decay > 0 ? static_cast<float>(std::exp(-1.0 / (voice.decay * sampleRate))) : 1;
    const float perAttackSample = attack > 0 ? 1.0f / static_cast<float>(attack) : 0;
    const float perReleaseSample = release > 0 ? 1.0f / static_cast<float>(release) : 0;
    double step = static_cast<double>(voice.frequency) / sampleRate;  // phase per sample
    float level = 1;
    std::uint32_t noise = 22222;
    float phase = 0;
    // The remainder needs a mix that is not empty; the ScoreRenderer constructor skips mixing when
    // it is.
    long at = loop ? first % total : first;
    for (long i = 0; i < count; ++i, ++at) {
        if (at >= total) {
            if (!loop) break;
            // A looped voice longer than the clip comes round here repeatedly, adding onto its own
            // earlier samples.
            at = 0;
        }
        float gain = level;
        if (i < attack) {
            gain = static_cast<float>(i) * perAttackSample;
        } else {
            // Decay waits for the attack to finish, so the voice reaches full level first.
            level *= decay;
        }
        if (count - i < release) gain *= static_cast<float>(count - i) * perReleaseSample;
        float wave = voice.waveform == Waveform::Sine ? sine(phase) : Wave(voice.waveform, phase, noise);
        mix[static_cast<std::size_t>(at)] += wave * gain * voice.volume;
        phase += static_cast<float>(step);
        if (phase >= 1) phase -= 1;
        // Scaling the step by a constant ratio gives equal intervals in equal times: from 440 to
        // 880 Hz, the halfway point is about 622 Hz, not 660.
        if (glide != 1) step *= glide;
    }
}

}  // namespace

SoundClip Render(const Score& score, float peakDbfs, int sampleRate) {
    ScoreRenderer renderer(score, peakDbfs, sampleRate);
    while (renderer.Step()) {
    }
    return renderer.TakeClip();
}

namespace {

constexpr std::size_t kVoicesPerStep = 4;
constexpr std::size_t kSamplesPerStep = std::size_t{1} << 16;

}  // namespace

ScoreRenderer::ScoreRenderer(Score score, float peakDbfs, int sampleRate)
    : _score(std::move(score)),
      _peakDbfs(peakDbfs),
      _mix(static_cast<std::size_t>(std::max(0.0f, _score.seconds) * sampleRate), 0.0f) {
    _clip.sampleRate = sampleRate;
    // A clip of no length still passes through the later stages, which find nothing to do and
    // finish.
    if (_mix.empty()) _stage = Stage::Measuring;
}

// Does a bounded piece of the current stage, with _next marking where to resume; it returns to 0
// for the next stage. Calls after the end keep returning false.
bool ScoreRenderer::Step() {
    switch (_stage) {
        case Stage::Mixing: {
            const std::size_t end = std::min(_score.voices.size(), _next + kVoicesPerStep);
            for (; _next < end; ++_next) AddVoice(_score.voices[_next], _mix, _score.loop, _clip.sampleRate);
            if (_next == _score.voices.size()) {
                _stage = Stage::Measuring;
                _next = 0;
            }
            return true;
        }
        case Stage::Measuring: {
            const std::size_t end = std::min(_mix.size(), _next + kSamplesPerStep);
            for (; _next < end; ++_next) _loudest = std::max(_loudest, std::abs(_mix[_next]));
            if (_next == _mix.size()) {
                // For a peak of -6 dB the target is about 0.5, so a loudest value of 2 gives a
                // gain of about 0.25. Silence gets 0 instead of a division by zero.
                _gain = _loudest > 0 ? std::pow(10.0f, _peakDbfs / 20) / _loudest : 0;
                _clip.samples.reserve(_mix.size());
                _stage = Stage::Converting;
                _next = 0;
            }
            return true;
        }
        case Stage::Converting: {
            const std::size_t end = std::min(_mix.size(), _next + kSamplesPerStep);
            for (; _next < end; ++_next)
                _clip.samples.push_back(static_cast<std::int16_t>(std::lround(_mix[_next] * _gain * 32767)));
            if (_next < _mix.size()) return true;
            _mix = {};
            _stage = Stage::Done;
            return false;
        }
        case Stage::Done: break;
    }
    return false;
}

float PeakDbfs(const SoundClip& clip) {
    int loudest = 0;
    // Widened to int first, since the magnitude of -32768 does not fit in 16 bits.
    for (std::int16_t sample : clip.samples) loudest = std::max(loudest, std::abs(static_cast<int>(sample)));
    if (loudest == 0) return -std::numeric_limits<float>::infinity();
    // A loudest sample of 16384 is half of full scale, about -6 dB.
    return 20 * std::log10(static_cast<float>(loudest) / 32768.0f);
}

}  // namespace blocks::platform
