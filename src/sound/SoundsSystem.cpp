/*
 * Builds the sound object: a child with its own source for each effect clip, a music source on the
 * object itself, and the table of tracks. With an audible output the effects are rendered during
 * the build, while the music clips go to a loader component that renders them in steps on a work
 * runner. The loader adds the finished tracks to the output, restarts the music if it was waiting
 * for one, and then destroys itself.
 */
#include "sound/SoundsSystem.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "log/Log.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/WorkRunner.h"
#include "sound/SoundContent.h"
#include "sound/Sounds.h"

namespace blocks::sound {

namespace {

using platform::AudioSource;

constexpr float kEffectVolume = 0.6f;  // the music's peak plus an effect's stays clear of clipping
const AudioSourceAsset kTracks[] = {
    {Sounds::BGM_MAIN_MENU, 0.45f, 1.0f},
    {Sounds::BGM_GAME_OVER, 0.45f, 0.6f},
};

struct RenderedClip {
    GameClip game;
    platform::SoundClip clip;
};

// The tracks take tens of milliseconds to render: they are made off the frame, a few voices
// at a time, and handed to the output once done. A track the music source was already told
// to play starts then.
class TrackLoader : public platform::Component {
public:
    TrackLoader(platform::AudioOutput& output, Sounds& sounds, std::vector<GameClip> tracks)
        : _output(output), _sounds(sounds), _renderer(platform::MakeWorkRunner()) {
        // The rendering job holds this shared state and nothing of the loader or the scene; only
        // the completion callback captures `this`.
        auto rendering = std::make_shared<Rendering>(std::move(tracks));
        _renderer->Post([rendering] { return rendering->Step(); },
                        [this, rendering] { Loaded(std::move(rendering->rendered)); });
    }

protected:
    // Finished work is collected on the frame, because Loaded touches the output, the music source
    // and this component.
    void OnUpdate(const platform::FrameTime&) override { _renderer->DeliverCompleted(); }

private:
    // The tracks in turn, one step of the synthesiser at a time.
    struct Rendering {
        explicit Rendering(std::vector<GameClip> toRender) : tracks(std::move(toRender)) {}

        // Returns true while there is more to do. With two tracks, finishing the first moves
        // `next` to 1 and returns true, and finishing the second moves it to 2 and returns false;
        // an empty list returns false at once.
        bool Step() {
            if (next == tracks.size()) return false;
            if (!renderer) renderer.emplace(ClipRenderer(tracks[next]));
            if (renderer->Step()) return true;
            rendered.push_back({std::move(tracks[next]), renderer->TakeClip()});
            renderer.reset();
            return ++next < tracks.size();
        }

        std::vector<GameClip> tracks;
        std::size_t next = 0;
        std::optional<platform::ScoreRenderer> renderer;
        std::vector<RenderedClip> rendered;
    };

    void Loaded(std::vector<RenderedClip> rendered) {
        for (const RenderedClip& track : rendered) {
            _output.AddClip(track.game.name, track.clip, track.game.use);
            AudioSource* music = _sounds.bgmSource;
            // The clip has to be in the output before Play is repeated. A track the source does
            // not name at this moment is only added.
            if (music && music->IsPlaying() && music->clip == track.game.name) music->Play();
        }
        Destroy();
    }

    platform::AudioOutput& _output;
    Sounds& _sounds;
    std::unique_ptr<platform::WorkRunner> _renderer;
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
        // The sources are made even when nothing can be heard, so a lookup by name finds the same
        // objects; only the rendering is skipped.
        object.CreateChild(clip.name).AddComponent<AudioSource>(clip.name, AudioSource::Kind::Effect, kEffectVolume);
        if (output && output->IsAudible()) output->AddClip(clip.name, RenderClip(clip), clip.use);
    }
    // Collects the sources made in the loop above, so it has to follow it.
    sounds.AddSound();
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
