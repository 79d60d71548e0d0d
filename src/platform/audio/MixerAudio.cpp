/*
 * Plays named clips through SDL_mixer: effects on a pool of channels, music on its single stream.
 * Clips are encoded as WAV in memory and handed to the mixer's loaders, and the map owns what they
 * return until a clip is replaced or the mixer closes.
 */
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
    // At most 16 effects sound at once.
    Mix_AllocateChannels(16);
    return std::unique_ptr<MixerAudio>(new MixerAudio());
}

// Playback stops first, then clips are freed while the mixer is still open, and only then is the
// device closed.
MixerAudio::~MixerAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [name, clip] : _clips) Free(clip);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::AddClip(const std::string& name, const SoundClip& clip, ClipUse use) {
    auto& stored = _clips[name];
    // Adding a name again releases the old sound first.
    Free(stored);
    std::vector<std::uint8_t> wav = EncodeWav(clip);
    SDL_RWops* bytes = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    if (use == ClipUse::Effect) {
        stored.chunk = Mix_LoadWAV_RW(bytes, 1);  // decoded into the device's format; the bytes can go
    } else {
        // Moving the vector keeps its buffer at the same address, so `bytes` still points to valid
        // data.
        stored.wav = std::move(wav);  // music streams from these bytes, so they stay
        stored.music = Mix_LoadMUS_RW(bytes, 1);
    }
    if (!stored.chunk && !stored.music) log::Warn("Sound {} not loaded: {}", name, Mix_GetError());
}

void MixerAudio::Free(Clip& clip) {
    // Music goes before the reset below, which drops the bytes it streams from.
    if (clip.music) Mix_FreeMusic(clip.music);
    if (clip.chunk) Mix_FreeChunk(clip.chunk);
    clip = {};
}

void MixerAudio::PlayEffect(const std::string& name, float volume) {
    auto found = _clips.find(name);
    if (found == _clips.end() || !found->second.chunk) {
        log::Warn("Unknown sound: {}", name);
        return;
    }
    int channel = Mix_PlayChannel(-1, found->second.chunk, 0);
    // With no free channel the result is -1 and the effect is dropped. The effects volume is
    // applied here, so changing it affects later effects only.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume * _effectsVolume));
}

void MixerAudio::PlayMusic(const std::string& name, float fadeInSeconds, bool loop) {
    auto found = _clips.find(name);
    if (found == _clips.end() || !found->second.music) {
        log::Warn("Unknown music: {}", name);
        return;
    }
    _music = name;
    // -1 repeats without end, 1 plays once.
    Mix_FadeInMusic(found->second.music, loop ? -1 : 1, Milliseconds(fadeInSeconds));
}

void MixerAudio::StopMusic(float fadeOutSeconds) {
    // Cleared at once, even while a fade-out is still heard.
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
