#pragma once
// Sound output: named clips (synthesised by the game, no audio files), played as effects or
// as looping music with fades. The game talks to AudioOutput only.
#include <cstdint>
#include <string>
#include <vector>

namespace blocks::platform {

// Mono 16-bit samples.
struct SoundClip {
    std::vector<std::int16_t> samples;
    int sampleRate = 44100;
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void AddClip(const std::string& name, const SoundClip& clip) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
    // An unknown name is logged and ignored.
    virtual void PlayEffect(const std::string& name, float volume = 1) = 0;
    // Replaces the music that plays (fading the new one in).
    virtual void PlayMusic(const std::string& name, float fadeInSeconds = 0, bool loop = true) = 0;
    virtual void StopMusic(float fadeOutSeconds = 0) = 0;
    virtual const std::string& CurrentMusic() const = 0;
    // 0..1
    virtual void SetMusicVolume(float volume) = 0;
    virtual void SetEffectsVolume(float volume) = 0;
};

// Plays nothing and remembers what it was asked to play: for runs without a sound device
// and for tests.
class SilentAudio final : public AudioOutput {
public:
    void AddClip(const std::string& name, const SoundClip&) override { _clips.push_back(name); }
    bool HasClip(const std::string& name) const override;
    void PlayEffect(const std::string& name, float) override { effects.push_back(name); }
    void PlayMusic(const std::string& name, float, bool) override { _music = name; }
    void StopMusic(float) override { _music.clear(); }
    const std::string& CurrentMusic() const override { return _music; }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    void SetEffectsVolume(float volume) override { effectsVolume = volume; }

    std::vector<std::string> effects;
    float musicVolume = 1;
    float effectsVolume = 1;

private:
    std::vector<std::string> _clips;
    std::string _music;
};

// A WAV file (RIFF, PCM 16-bit mono) holding the clip.
std::vector<std::uint8_t> EncodeWav(const SoundClip& clip);

}  // namespace blocks::platform
