#pragma once
// The sound subsystem: effects by name, one music track at a time with a fade between tracks,
// and the player's two switches, read from the stored UserSound record at every call.
#include <string>
#include <vector>

#include "base/BaseSubSystem.h"
#include "platform/core/Object.h"
#include "sound/AudioAsset.h"

namespace blocks::data {
class DataBehaviour;
struct UserSound;
}  // namespace blocks::data
namespace blocks::platform {
class AudioSource;
}

namespace blocks::sound {

class Sounds : public base::BaseSubSystem {
public:
    static constexpr const char* SFX = "SFX";
    static constexpr const char* BGM = "BGM";
    static constexpr const char* CLICK = "Click";
    static constexpr const char* INSERT_BLOCK = "InsertBock";
    static constexpr const char* REJECT_INSERT = "RejectInsert";
    static constexpr const char* COLLECT_BLOCK = "CollectBlock";
    static constexpr const char* NEW_BEST = "NewBest";
    static constexpr const char* BGM_MAIN_MENU = "BGM_MainMenu";
    static constexpr const char* BGM_GAME_OVER = "BGM_GameOver";

    // The effect sources; an effect is named after the scene object that carries its source.
    std::vector<platform::Ref<platform::AudioSource>> _sources;
    platform::AudioSource* bgmSource = nullptr;
    AudioAsset audioAsset;
    float fadeDuration = 0.2f;  // seconds the playing track takes to fade out before a change
    const data::DataBehaviour* data = nullptr;

    // The stored record; null only before the registry is set up.
    data::UserSound* UserSound() const;

    void Play(const std::string& name);
    platform::AudioSource* GetSource(const std::string& name) const;
    void PlayBGM(const std::string& bgmName);
    bool GetEnable(const std::string& source) const;
    void SetEnable(const std::string& source, bool enable);
    // Takes every effect source below this object.
    void AddSound();
    void TestSound() { Play(CLICK); }

    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;

private:
    static platform::Routine StartMusic(Sounds* self);
    static platform::Routine PlayAudioWithFade(Sounds* self, platform::AudioSource* audioSource, std::string bgmName);
};

}  // namespace blocks::sound
