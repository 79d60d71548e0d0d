#pragma once
// The music tracks: each clip with the volume it fades in to and how long that fade takes.
#include <string>
#include <vector>

namespace blocks::sound {

struct AudioSourceAsset {
    std::string clip;  // the track's name, such as "BGM_MainMenu"
    float volume = 1;
    float fadeInDuration = 0;  // seconds
};

struct AudioAsset {
    std::vector<AudioSourceAsset> audioSources;

    // The first track whose clip is `sourceName`, or null.
    const AudioSourceAsset* FindAudioSource(const std::string& sourceName) const;
};

}  // namespace blocks::sound
