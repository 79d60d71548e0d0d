#pragma once
// The game's own sounds, made by the synthesiser: five short effects and two calm music
// loops. Only the scores are cheap; rendering a track takes a few milliseconds, so it is done
// only for an output that can be heard.
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/Synth.h"

namespace blocks::sound {

// Every clip peaks here, a little under full scale, so nothing clips.
inline constexpr float kClipPeakDbfs = -2;

struct GameClip {
    std::string name;
    platform::ClipUse use;
    platform::Score score;
    int sampleRate;
};

// The effects ("Click", "InsertBock", "RejectInsert", "CollectBlock", "NewBest") and the tracks
// ("BGM_MainMenu", "BGM_GameOver").
std::vector<GameClip> GameClips();
platform::SoundClip RenderClip(const GameClip& clip);
// The same clip, rendered in steps.
platform::ScoreRenderer ClipRenderer(const GameClip& clip);

}  // namespace blocks::sound
