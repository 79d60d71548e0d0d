/*
 * Builds the sound object and fills the output with the game's clips. Effects are rendered on the
 * spot, while the music tracks go to a TrackLoader, which renders them on another thread and adds
 * them to the output from a later frame update. The sources and the track list are set up even
 * without an audible output, so Sounds works the same way and only the clips are absent.
 */
#include "sound/SoundsSystem.h"

#include <chrono>
#include <future>
#include <utility>
#include <vector>

#include "log/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "sound/SoundContent.h"
#include "sound/Sounds.h"

namespace blocks::sound {

namespace {

using platform::AudioSource;

// Clips peak at -2 dBFS, about 0.79 of full scale. Music at 0.45 with one effect at 0.6 reaches
// about 0.79 * 1.05 = 0.83.
constexpr float kEffectVolume = 0.6f;  // the music's peak plus an effect's stays clear of clipping
const AudioSourceAsset kTracks[] = {
    {Sounds::BGM_MAIN_MENU, 0.45f, 1.0f},
    {Sounds::BGM_GAME_OVER, 0.45f, 0.6f},
};

struct RenderedClip {
    GameClip game;
    platform::SoundClip clip;
};

// The tracks take tens of milliseconds to render: they are made off the frame and handed to
// the output once done. A track the music source was already told to play starts then.
class TrackLoader : public platform::Component {
public:
    // The tracks are moved into the worker, so it shares no data with the frame thread.
    TrackLoader(platform::AudioOutput& output, Sounds& sounds, std::vector<GameClip> tracks)
        : _output(output), _sounds(sounds), _rendering(std::async(std::launch::async, Render, std::move(tracks))) {}

    // Destroying the loader early blocks until the rendering is done.
    ~TrackLoader() override {
        if (_rendering.valid()) _rendering.wait();
    }

protected:
    void OnUpdate(const platform::FrameTime&) override {
        // A wait of zero seconds only polls, so the frame is never held up. After get() the future
        // is no longer valid, and the first test then stops any further update.
        if (!_rendering.valid() || _rendering.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        for (const RenderedClip& rendered : _rendering.get()) {
            _output.AddClip(rendered.game.name, rendered.clip, rendered.game.use);
            AudioSource* music = _sounds.bgmSource;
            // Only the track the source is set to is started again; the other one is just added.
            if (music && music->IsPlaying() && music->clip == rendered.game.name) music->Play();
        }
        Destroy();
    }

private:
    static std::vector<RenderedClip> Render(std::vector<GameClip> tracks) {
        std::vector<RenderedClip> rendered;
        for (GameClip& track : tracks) {
            platform::SoundClip clip = RenderClip(track);
            rendered.push_back({std::move(track), std::move(clip)});
        }
        return rendered;
    }

    platform::AudioOutput& _output;
    Sounds& _sounds;
    std::future<std::vector<RenderedClip>> _rendering;
};

}  // namespace

Sounds& BuildSounds(platform::SceneObject& parent, platform::AudioOutput* output) {
    platform::SceneObject& object = parent.CreateChild("Sounds");
    auto& sounds = object.AddComponent<Sounds>();
    std::vector<GameClip> tracks;
    for (GameClip& clip : GameClips()) {
        if (clip.use == platform::ClipUse::Music) {
            tracks.push_back(std::move(clip));
            continue;
        }
        // The child's name is what Sounds::GetSource compares, so it must equal the clip name
        // passed to Play.
        object.CreateChild(clip.name).AddComponent<AudioSource>(clip.name, AudioSource::Kind::Effect, kEffectVolume);
        if (output && output->IsAudible()) output->AddClip(clip.name, RenderClip(clip), clip.use);
    }
    // Has to follow the loop, since it collects the sources created there.
    sounds.AddSound();
    // Begins with no clip and at volume 0; the first PlayAudioWithFade sets the clip and raises
    // the volume.
    sounds.bgmSource = &object.AddComponent<AudioSource>("", AudioSource::Kind::Music, 0.0f);
    sounds.audioAsset.audioSources.assign(std::begin(kTracks), std::end(kTracks));
    if (output && output->IsAudible()) {
        object.AddComponent<TrackLoader>(*output, sounds, std::move(tracks));
    } else {
        log::Debug("No sound output: the game plays silently");
    }
    return sounds;
}

}  // namespace blocks::sound
