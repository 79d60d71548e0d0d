/*
 * Plays effects and music according to the player's stored switches. Effects are looked up by name
 * among the collected sources and played directly. Music goes through one source and the
 * PlayAudioWithFade routine, which fades out the old track, swaps the clip and fades in the new
 * one. The first track starts once the user's data is loaded. With no stored record, effects stay
 * silent and both switches read as off.
 */
#include "sound/Sounds.h"

#include "data/Data.h"
#include "data/DataBehaviour.h"
#include "data/records/SoundRecords.h"
#include "log/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ObjectTweens.h"

namespace blocks::sound {

using platform::AudioSource;

void Sounds::OnInject(const platform::Container& container) { data = container.Find<data::DataBehaviour>(); }

void Sounds::OnStart() { StartRoutine(StartMusic(this)); }

data::UserSound* Sounds::UserSound() const { return data::Data::Get<data::UserSound>(); }

void Sounds::Play(const std::string& name) {
    auto* record = UserSound();
    if (!record || !record->enableSFX) return;
    if (AudioSource* source = GetSource(name)) source->Play();
}

AudioSource* Sounds::GetSource(const std::string& name) const {
    for (const auto& source : _sources) {
        if (source && source->Owner().Name() == name) return source.Get();
    }
    return nullptr;
}

void Sounds::PlayBGM(const std::string& bgmName) {
    // Returns at once; the change of track goes on in the routine over later frames.
    if (bgmSource) StartRoutine(PlayAudioWithFade(this, bgmSource, bgmName));
}

bool Sounds::GetEnable(const std::string& source) const {
    auto* record = UserSound();
    if (!record) return false;
    // Any name other than SFX means the music switch, here and in SetEnable.
    return source == SFX ? record->enableSFX : record->enableBGM;
}

void Sounds::SetEnable(const std::string& source, bool enable) {
    auto* record = UserSound();
    if (!record) return;
    if (source == SFX) {
        record->enableSFX = enable;
    } else {
        // Touches the source only on a real change, so storing the same value again does not
        // restart the track.
        if (enable != record->enableBGM && bgmSource) {
            if (enable) {
                bgmSource->Play();
            } else {
                bgmSource->Stop();
            }
        }
        record->enableBGM = enable;
    }
    data::Save(*record);
}

void Sounds::AddSound() {
    std::vector<AudioSource*> found;
    // Starts from the children, so a music source on this object itself is not taken for an
    // effect. The sources are appended, so a second call would list them twice.
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) Owner().Child(i).GetComponentsInChildren(found, true);
    for (AudioSource* source : found) _sources.emplace_back(source);
}

platform::Routine Sounds::StartMusic(Sounds* self) {
    auto userLoaded = [self] { return self->data && self->data->IsUserLoaded(); };
    co_await platform::WaitUntil{userLoaded};
    co_await PlayAudioWithFade(self, self->bgmSource, BGM_MAIN_MENU);
}

// The name is taken by value because the routine outlives the call that started it. The entry
// points into audioAsset and is used after the waits, so the track list must not change while a
// fade runs.
platform::Routine Sounds::PlayAudioWithFade(Sounds* self, AudioSource* audioSource, std::string bgmName) {
    const AudioSourceAsset* entry = self->audioAsset.FindAudioSource(bgmName);
    if (!entry) {
        log::Error("Not found music {}; the current track keeps playing", bgmName);
        co_return;
    }
    if (!audioSource) co_return;
    // Asking for the track that is already playing changes nothing; the same track when stopped
    // goes on and is started again.
    if (audioSource->clip == entry->clip && audioSource->IsPlaying()) co_return;
    if (audioSource->IsPlaying()) {
        platform::Tween fadeOut = platform::TweenValue(*self, audioSource->Volume(), 0, self->fadeDuration,
                                                       [audioSource](float volume) { audioSource->SetVolume(volume); });
        auto faded = [fadeOut] { return !fadeOut.IsActive(); };
        co_await platform::WaitUntil{faded};
    }
    // Stopped before the clip is swapped, so the new clip begins with its own Play.
    audioSource->Stop();
    audioSource->clip = entry->clip;
    auto* record = self->UserSound();
    // With music switched off the clip is still chosen and the volume still raised, so a later
    // SetEnable can simply call Play and be heard at the track's volume.
    if (record && record->enableBGM) audioSource->Play();
    // Rises from the current volume, which is 0 after a fade-out, to the track's own.
    platform::Tween fadeIn = platform::TweenValue(*self, audioSource->Volume(), entry->volume, entry->fadeInDuration,
                                                  [audioSource](float volume) { audioSource->SetVolume(volume); });
    auto risen = [fadeIn] { return !fadeIn.IsActive(); };
    co_await platform::WaitUntil{risen};
}

}  // namespace blocks::sound
