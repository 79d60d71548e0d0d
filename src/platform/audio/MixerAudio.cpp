#include "platform/audio/MixerAudio.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_mixer.h>

#include "log/Log.h"

namespace blocks::platform {

namespace {
int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }
int Milliseconds(float seconds) { return std::max(0, static_cast<int>(std::lround(seconds * 1000))); }
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warn("No sound device: {}", SDL_GetError());
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::unique_ptr<MixerAudio>(new MixerAudio());
}

MixerAudio::~MixerAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : _clips) {
        if (clip.music) Mix_FreeMusic(clip.music);
        if (clip.chunk) Mix_FreeChunk(clip.chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::AddClip(const std::string& name, const SoundClip& clip) {
    auto& stored = _clips[name];
    if (stored.music) Mix_FreeMusic(stored.music);
    if (stored.chunk) Mix_FreeChunk(stored.chunk);
    stored.wav = EncodeWav(clip);
    stored.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(stored.wav.data(), static_cast<int>(stored.wav.size())), 1);
    stored.music = Mix_LoadMUS_RW(SDL_RWFromConstMem(stored.wav.data(), static_cast<int>(stored.wav.size())), 1);
    if (!stored.chunk || !stored.music) log::Warn("Sound {} not loaded: {}", name, Mix_GetError());
}

void MixerAudio::PlayEffect(const std::string& name, float volume) {
    auto found = _clips.find(name);
    if (found == _clips.end() || !found->second.chunk) {
        log::Warn("Unknown sound: {}", name);
        return;
    }
    int channel = Mix_PlayChannel(-1, found->second.chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume * _effectsVolume));
}

void MixerAudio::PlayMusic(const std::string& name, float fadeInSeconds, bool loop) {
    auto found = _clips.find(name);
    if (found == _clips.end() || !found->second.music) {
        log::Warn("Unknown music: {}", name);
        return;
    }
    _music = name;
    Mix_FadeInMusic(found->second.music, loop ? -1 : 1, Milliseconds(fadeInSeconds));
}

void MixerAudio::StopMusic(float fadeOutSeconds) {
    _music.clear();
    if (fadeOutSeconds > 0) {
        Mix_FadeOutMusic(Milliseconds(fadeOutSeconds));
    } else {
        Mix_HaltMusic();
    }
}

void MixerAudio::SetMusicVolume(float volume) { Mix_VolumeMusic(MixVolume(volume)); }

void MixerAudio::SetEffectsVolume(float volume) { _effectsVolume = std::clamp(volume, 0.0f, 1.0f); }

}  // namespace blocks::platform
