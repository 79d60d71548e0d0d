/*
 * Finds a track by scanning in list order; the returned pointer lasts until the list changes.
 */
#include "sound/AudioAsset.h"

namespace blocks::sound {

const AudioSourceAsset* AudioAsset::FindAudioSource(const std::string& sourceName) const {
    for (const auto& entry : audioSources) {
        if (entry.clip == sourceName) return &entry;
    }
    return nullptr;
}

}  // namespace blocks::sound
