#pragma once
// A sound on a scene object: a clip name and a volume, played through the AudioOutput the
// container holds. An effect source plays its clip from the beginning at every Play; the
// music source owns the output's one music stream. Without an output (no sound device, tests)
// a source keeps its state and plays nothing.
#include <string>

#include "platform/core/Component.h"

namespace blocks::platform {

class AudioOutput;

class AudioSource : public Component {
public:
    enum class Kind { Effect, Music };

    explicit AudioSource(std::string clipName = {}, Kind kind = Kind::Effect, float volume = 1)
        : clip(std::move(clipName)), _kind(kind), _volume(volume) {}

    std::string clip;
    bool loop = true;  // music only

    Kind GetKind() const { return _kind; }
    void Play();
    void Stop();
    // Music: between Play and Stop. Effects are fire and forget and never report playing.
    bool IsPlaying() const { return _playing; }
    float Volume() const { return _volume; }
    void SetVolume(float volume);

    void OnInject(const Container& container) override;

private:
    Kind _kind;
    float _volume;
    bool _playing = false;
    AudioOutput* _output = nullptr;
};

}  // namespace blocks::platform
