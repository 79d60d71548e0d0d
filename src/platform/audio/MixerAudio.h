/*
 * Declares the audio output that owns SDL_mixer's sounds. Clips are added by name before they are
 * played, and the use given then decides whether a name works as an effect or as music.
 */
#pragma once
// Sound through SDL_mixer. Open() fails (returns null) when there is no sound device; the
// caller then uses SilentAudio.
#include <map>
#include <memory>
#include <string>

#include "platform/audio/Audio.h"

// Declared here so that includers do not need the SDL headers.
struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace blocks::platform {

class MixerAudio final : public AudioOutput {
public:
    static std::unique_ptr<MixerAudio> Open();
    ~MixerAudio() override;

    bool IsAudible() const override { return true; }
    void AddClip(const std::string& name, const SoundClip& clip, ClipUse use) override;
    // True even for a clip whose loading failed, since its entry stays in the map.
    bool HasClip(const std::string& name) const override { return _clips.contains(name); }
    void PlayEffect(const std::string& name, float volume = 1) override;
    void PlayMusic(const std::string& name, float fadeInSeconds = 0, bool loop = true) override;
    void StopMusic(float fadeOutSeconds = 0) override;
    const std::string& CurrentMusic() const override { return _music; }
    void SetMusicVolume(float volume) override;
    void SetEffectsVolume(float volume) override;

private:
    // Holds a chunk or music, not both; both are null after a failed load.
    struct Clip {
        std::vector<std::uint8_t> wav;  // a music clip's bytes
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    MixerAudio() = default;
    static void Free(Clip& clip);

    std::map<std::string, Clip> _clips;
    std::string _music;
    float _effectsVolume = 1;
};

}  // namespace blocks::platform
