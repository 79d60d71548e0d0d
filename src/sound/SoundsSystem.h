#pragma once
// The sound object of the start-up scene: Sounds with one effect source per effect (a child
// named after it), the music source on the object itself and the music tracks. The game's
// clips are rendered into `output` when it can be heard; without one the game runs silently.
#include "platform/core/SceneObject.h"

namespace blocks::platform {
class AudioOutput;
}

namespace blocks::sound {

class Sounds;

Sounds& BuildSounds(platform::SceneObject& parent, platform::AudioOutput* output);

}  // namespace blocks::sound
