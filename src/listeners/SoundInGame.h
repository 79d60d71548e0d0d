#pragma once
// The move sounds of a running game: every placement sounds once after its clear, a chime
// when it cleared something and a tock when not; a refused drop thuds.
#include "puzzle_view/LattisListener.h"

namespace blocks::sound {
class Sounds;
}

namespace blocks::listeners {

class SoundInGame : public puzzle_view::LattisListener {
public:
    sound::Sounds* _sounds = nullptr;

    void OnInject(const platform::Container& container) override;
    void OnCleanUp(const puzzle::CleanUpResult& result) override;
    void OnRejectInsertCommand(board_view::LattisView& view) override;
};

}  // namespace blocks::listeners
