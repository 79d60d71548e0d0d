#pragma once
// Sound output: named clips (synthesised by the game, no audio files), played as effects or
// as looping music with fades. The game talks to AudioOutput only.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace blocks::platform {

// Mono 16-bit samples.
struct SoundClip {
    std::vector<std::int16_t> samples;
    int sampleRate = 44100;
    float Seconds() const { return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f; }
};

// What a clip is loaded for: effects are decoded whole, music streams from the clip's bytes.
enum class ClipUse { Effect, Music };

class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    // False when nothing can be heard, so callers may skip making clips at all.
    virtual bool IsAudible() const = 0;
    virtual void AddClip(const std::string& name, const SoundClip& clip, ClipUse use) = 0;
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

// Plays nothing: for runs without a sound device. Keeps no history, so a long run stays small.
class SilentAudio final : public AudioOutput {
public:
    bool IsAudible() const override { return false; }
    void AddClip(const std::string& name, const SoundClip&, ClipUse) override { _clips.insert(name); }
    bool HasClip(const std::string& name) const override { return _clips.contains(name); }
    void PlayEffect(const std::string&, float) override {}
    void PlayMusic(const std::string& name, float, bool) override { _music = name; }
    void StopMusic(float) override { _music.clear(); }
    const std::string& CurrentMusic() const override { return _music; }
    void SetMusicVolume(float) override {}
    void SetEffectsVolume(float) override {}

private:
    std::set<std::string> _clips;
    std::string _music;
};

// Plays nothing and remembers every request, in order: the back-end of tests. Nothing is heard,
// so no clips need to be made for it.
class RecordingAudio final : public AudioOutput {
public:
    struct Request {
        enum class Kind { Effect, PlayMusic, StopMusic, MusicVolume } kind;
        std::string name;  // the clip, for Effect and PlayMusic
        float value = 0;   // the volume, for Effect and MusicVolume
    };

    bool IsAudible() const override { return false; }
    void AddClip(const std::string& name, const SoundClip&, ClipUse) override { _clips.insert(name); }
    bool HasClip(const std::string& name) const override { return _clips.contains(name); }
    void PlayEffect(const std::string& name, float volume) override {
        requests.push_back({Request::Kind::Effect, name, volume});
    }
    void PlayMusic(const std::string& name, float, bool) override {
        _music = name;
        requests.push_back({Request::Kind::PlayMusic, name});
    }
    void StopMusic(float) override {
        _music.clear();
        requests.push_back({Request::Kind::StopMusic, {}});
    }
    const std::string& CurrentMusic() const override { return _music; }
    void SetMusicVolume(float volume) override {
        musicVolume = volume;
        requests.push_back({Request::Kind::MusicVolume, {}, volume});
    }
    void SetEffectsVolume(float) override {}

    // The names of the effects played, in order.
    std::vector<std::string> Effects() const;
    std::size_t Count(Request::Kind kind) const;

    std::vector<Request> requests;
    float musicVolume = 1;

private:
    std::set<std::string> _clips;
    std::string _music;
};

// A WAV file (RIFF, PCM 16-bit mono) holding the clip.
std::vector<std::uint8_t> EncodeWav(const SoundClip& clip);

}  // namespace blocks::platform
