/*
 * Plays a sound for each clean-up result and each refused drop, through the Sounds looked up in
 * the container at injection; without one the handlers do nothing.
 */
#include "listeners/SoundInGame.h"

#include "platform/di/Container.h"
#include "sound/Sounds.h"

namespace blocks::listeners {

using sound::Sounds;

void SoundInGame::OnInject(const platform::Container& container) {
    LattisListener::OnInject(container);
    _sounds = container.Find<Sounds>();
}

void SoundInGame::OnCleanUp(const puzzle::CleanUpResult& result) {
    if (_sounds) _sounds->Play(result.HasCollectBlock() ? Sounds::COLLECT_BLOCK : Sounds::INSERT_BLOCK);
}

void SoundInGame::OnRejectInsertCommand(board_view::LattisView&) {
    if (_sounds) _sounds->Play(Sounds::REJECT_INSERT);
}

}  // namespace blocks::listeners
