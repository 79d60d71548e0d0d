#pragma once
// The effects and music switches of a menu's switch row: the effects switch stores its choice
// and reports it ("change_sound"), the music one starts and stops the music at once.
namespace blocks::platform {
class SceneObject;
}

namespace blocks::screens {

void AddSoundSwitches(platform::SceneObject& switchRow);

}  // namespace blocks::screens
