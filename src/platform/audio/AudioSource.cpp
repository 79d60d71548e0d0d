#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/di/Container.h"

namespace blocks::platform {

void AudioSource::OnInject(const Container& container) { _output = container.Find<AudioOutput>(); }

void AudioSource::Play() {
    if (_kind == Kind::Effect) {
        if (_output) _output->PlayEffect(clip, _volume);
        return;
    }
    _playing = true;
    // A track still being made starts when its clip arrives (its maker plays the source again).
    if (!_output || !_output->HasClip(clip)) return;
    _output->SetMusicVolume(_volume);
    _output->PlayMusic(clip, 0, loop);
}

void AudioSource::Stop() {
    if (_kind == Kind::Effect) return;
    _playing = false;
    if (_output) _output->StopMusic(0);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_kind == Kind::Music && _output) _output->SetMusicVolume(_volume);
}

}  // namespace blocks::platform
