#pragma once
// The sound object of the start-up scene on a headless engine, playing into a recording
// back-end, with the registry on an in-memory store and both switches on.
#include "../boot/RegistryFixture.h"
#include "data/records/SoundRecords.h"
#include "platform/app/Engine.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "sound/SoundContent.h"
#include "sound/Sounds.h"
#include "sound/SoundsSystem.h"

namespace blocks::sound::testing {

using Request = platform::RecordingAudio::Request;

class SoundsTest : public boot::testing::RegistryTest {
protected:
    void SetUp() override {
        RegistryTest::SetUp();
        Switches(true, true);
        for (const GameClip& clip : GameClips()) audio.AddClip(clip.name, {}, clip.use);  // known, not rendered
        engine.Injector().Bind<platform::AudioOutput>(audio);
        systems = &engine.Canvas().CreateChild("Systems");
        sounds = &BuildSounds(*systems, nullptr);  // the clips themselves are not needed here
        engine.Injector().Bind(*sounds);
        engine.Injector().InjectInto(*systems);
        engine.Step();
    }

    void Switches(bool effects, bool music) {
        auto* record = data::Data::Get<data::UserSound>();
        record->enableSFX = effects;
        record->enableBGM = music;
    }
    data::UserSound& Stored() { return *data::Data::Get<data::UserSound>(); }
    std::string StoredText() {
        auto found = store.Stored().find("Fundamental_Sounds_UserSound");
        return found == store.Stored().end() ? "" : found->second;
    }

    // Steps until the routine of a music change has faded the track in.
    void SettleMusic(const std::string& track) {
        sounds->PlayBGM(track);
        const float target = sounds->audioAsset.FindAudioSource(track)->volume;
        for (int frame = 0; frame < 240 && sounds->bgmSource->Volume() != target; ++frame) engine.Step();
        ASSERT_EQ(sounds->bgmSource->Volume(), target);
        audio.requests.clear();
    }

    platform::Engine engine;
    platform::RecordingAudio audio;
    platform::SceneObject* systems = nullptr;
    Sounds* sounds = nullptr;
};

}  // namespace blocks::sound::testing
