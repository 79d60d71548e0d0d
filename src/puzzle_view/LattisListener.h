#pragma once
// The puzzle's game events and their listeners: components of the game screen that hear a
// game's setup, placements, refused drops, clears and end from the state views. The events
// carry the game view, which lives in the board view folder above this one, so it is only
// named here.
#include <cstddef>
#include <vector>

#include "base/BaseBehaviour.h"
#include "platform/core/Object.h"
#include "puzzle/Geometric.h"
#include "puzzle/LattisGame.h"

namespace blocks::board_view {
class LattisView;
}

namespace blocks::puzzle_view {

class ILattisListener {
public:
    virtual ~ILattisListener() = default;
    virtual void OnCleanUp(const puzzle::CleanUpResult& result) = 0;
    virtual void InsertCommand(const puzzle::InsertCommand& command) = 0;
    virtual void SetupGame(board_view::LattisView& view) = 0;
    virtual void EndGame(board_view::LattisView& view) = 0;
    virtual void OnRejectInsertCommand(board_view::LattisView& view) = 0;
};

// The base listener component: remembers the view at setup and does nothing else.
class LattisListener : public base::BaseBehaviour, public ILattisListener {
public:
    board_view::LattisView* gameView = nullptr;

    // The running game of the view; null before the first setup. (A template so that only
    // callers, which know the view, need its definition.)
    template <class View = board_view::LattisView>
    puzzle::LattisGame* Game() const {
        return gameView ? static_cast<const View*>(gameView)->Game() : nullptr;
    }

    void SetupGame(board_view::LattisView& view) override { gameView = &view; }
    void OnCleanUp(const puzzle::CleanUpResult&) override {}
    void InsertCommand(const puzzle::InsertCommand&) override {}
    void EndGame(board_view::LattisView&) override {}
    void OnRejectInsertCommand(board_view::LattisView&) override {}
};

using LattisListeners = std::vector<platform::Ref<LattisListener>>;

namespace LattisListenerExt {

// Calls the action for every listener in order; a failure in one is dropped so that the
// others still hear the event. Listeners that are gone are skipped.
template <class Action>
void Dispatch(const LattisListeners& listeners, Action&& action) {
    const std::size_t count = listeners.size();
    for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
        LattisListener* listener = listeners[i].Get();
        if (!listener) continue;
        try {
            action(*listener);
        } catch (...) {
        }
    }
}

}  // namespace LattisListenerExt

}  // namespace blocks::puzzle_view
